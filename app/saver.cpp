// SPDX-License-Identifier: GPL-3.0-or-later
#include "saver.h"

#include "app/problem.h"
#include "runtime/decimal.h"
#include "runtime/foreignwindow.h"

#include <QApplication>

#include <algorithm>

namespace app {

namespace {

// X resource ids have 29 bits; 0 is no window.
constexpr int LargestWindowId = 0x1fffffff;

bool isAsciiHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

bool readWindowId(const QString &text, quint32 &id)
{
    if (!text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const std::optional<int> value = runtime::plainDecimal(text, LargestWindowId);
        if (!value || *value == 0)
            return false;
        id = quint32(*value);
        return true;
    }
    // Only hex digits after "0x": no sign, no spaces, nothing after the number.
    const QString digits = text.mid(2);
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), isAsciiHexDigit))
        return false;
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok, 16);
    if (!ok || value == 0 || value > LargestWindowId)
        return false;
    id = quint32(value);
    return true;
}

SaverRequest saverRequest(const CommandLine &line, const QByteArray &xscreensaverWindow)
{
    SaverRequest request;
    request.music = line.music.value_or(false);
    if (line.windowId) {
        request.target = SaverRequest::Target::Window;
        request.window = *line.windowId;
    } else if (!xscreensaverWindow.isEmpty()) {
        const QString text = QString::fromLatin1(xscreensaverWindow);
        if (!readWindowId(text, request.window)) {
            request.error = QStringLiteral("XSCREENSAVER_WINDOW: «%1» — не номер окна X").arg(text);
            return request;
        }
        request.target = SaverRequest::Target::Window;
    } else if (line.root) {
        request.target = SaverRequest::Target::Root;
    }
    return request;
}

int runSaver(const SaverRequest &request, Environment environment, const sys::SignalBridge &endings)
{
    const quint32 id = request.target == SaverRequest::Target::Root ? runtime::ForeignParent::rootWindow()
                                                                    : request.window;
    // Declared first, so that it outlives the window drawn into it.
    const std::unique_ptr<runtime::ForeignParent> parent = runtime::ForeignParent::open(id);
    if (!parent) {
        sayProblem(QStringLiteral("нет окна X 0x%1, в котором рисовать").arg(id, 0, 16));
        return 1;
    }
    environment.music = request.music;
    environment.closesOnInput = false;
    Form1 form(std::move(environment));
    form.Load();
    parent->embed(form);
    form.startTimers();
    // A host that destroys its window has taken the calendar's with it; the
    // rest ends as on a key, and so does the saver on a signal to end.
    // Closing goes through the window: Qt's own quit closes top-level windows
    // only, and refuses to end while this one, a child of the host's, stays
    // open.
    const auto end = [&form] { form.close(); };
    QObject::connect(parent.get(), &runtime::ForeignParent::parentDestroyed, &form, end);
    QObject::connect(&endings, &sys::SignalBridge::received, &form, end);
    return QApplication::exec();
}

} // namespace app
