// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any command line and any XSCREENSAVER_WINDOW value are
// read to a mode or one line of error. The input is the arguments, each ended
// by a NUL byte; what follows the last NUL is the variable's value.
#include "app/options.h"
#include "app/saver.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> pieces = input.split('\0');
    const QByteArray variable = pieces.takeLast();
    QStringList arguments;
    for (const QByteArray &piece : pieces)
        arguments << QString::fromLocal8Bit(piece);
    const app::ParsedCommandLine parsed = app::parseCommandLine(arguments);
    if (parsed.error.contains(QLatin1Char('\n')) && !arguments.join(QString()).contains(QLatin1Char('\n')))
        std::abort();
    if (!parsed.error.isEmpty())
        return 0;
    const app::CommandLine &line = parsed.line;
    if ((line.mode == app::Mode::Pdf || line.mode == app::Mode::Png) && line.file.isEmpty() &&
        !arguments.contains(QString()))
        std::abort();
    const app::SaverRequest request = app::saverRequest(line, variable);
    if (request.target == app::SaverRequest::Target::Window && (request.window == 0 || request.window >= (1u << 29)))
        std::abort();
    if (request.saver() && !request.error.isEmpty())
        std::abort();
    return 0;
}
