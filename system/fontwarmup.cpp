// SPDX-License-Identifier: GPL-3.0-or-later
#include "fontwarmup.h"

#include "threadplacement.h"

#include <QByteArray>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <array>
#include <clocale>
#include <system_error>

namespace sys {

namespace {

constexpr std::array RemovedAtStart{"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"};

void readFontConfiguration()
{
    // The application sets the locale the environment names while this
    // reads numbers from the XML files; the thread reads in that locale from
    // the start, a locale of its own that the change does not touch.
    locale_t own = ::newlocale(LC_ALL_MASK, "", locale_t(nullptr));
    if (own == locale_t(nullptr))
        own = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (own != locale_t(nullptr))
        ::uselocale(own);
    FcInit();
    if (own != locale_t(nullptr)) {
        ::uselocale(LC_GLOBAL_LOCALE);
        ::freelocale(own);
    }
}

} // namespace

void moveRemovedVariablesLast()
{
    for (const char *name : RemovedAtStart) {
        if (!qEnvironmentVariableIsSet(name))
            continue;
        const QByteArray value = qgetenv(name);
        qunsetenv(name);
        qputenv(name, value);
    }
}

FontWarmUp::FontWarmUp()
{
    // The thread reads the environment: nothing of the program's own writes
    // to it from here on, and what Qt removes is put where a removal moves
    // nothing the thread looks for.
    moveRemovedVariablesLast();
    try {
        reader_ = std::thread(readFontConfiguration);
        keepOffCallersCpu(reader_);
    } catch (const std::system_error &) {
        // No thread to be had: Qt reads the configuration itself, as without.
    }
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::wait()
{
    if (reader_.joinable())
        reader_.join();
}

} // namespace sys
