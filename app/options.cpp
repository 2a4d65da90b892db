// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include "app/saver.h"
#include "calendar/yearview.h"
#include "runtime/decimal.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The options that choose what the program does exclude one another.
QString setMode(CommandLine &line, Mode mode, const char *option)
{
    if (line.mode != Mode::Calendar)
        return QStringLiteral("%1: параметры --help, --version, --pdf, --png, --ics, --settings и --idle не сочетаются").arg(QLatin1String(option));
    line.mode = mode;
    return {};
}

QString setFileAndYear(CommandLine &line, const QStringList &arguments, Mode mode, const char *option)
{
    if (QString error = setMode(line, mode, option); !error.isEmpty())
        return error;
    line.file = arguments.at(0);
    if (arguments.size() < 2)
        return {};
    const std::optional<int> year = runtime::plainDecimal(arguments.at(1), calendar::LastShownYear);
    if (!year || !calendar::isShownYear(*year))
        return QStringLiteral("%1: год должен быть числом от %2 до %3, а не «%4»")
            .arg(QLatin1String(option))
            .arg(calendar::FirstShownYear)
            .arg(calendar::LastShownYear)
            .arg(arguments.at(1));
    line.year = *year;
    return {};
}

QString setWindowId(CommandLine &line, const QString &text, const char *option)
{
    quint32 id = 0;
    if (!readWindowId(text, id))
        return QStringLiteral("%1: «%2» — не номер окна X (0x… или десятичное число)")
            .arg(QLatin1String(option), text);
    line.windowId = id;
    return {};
}

QString setIdle(CommandLine &line, const QStringList &arguments)
{
    if (QString error = setMode(line, Mode::Idle, "--idle"); !error.isEmpty())
        return error;
    if (arguments.isEmpty())
        return {};
    const std::optional<double> minutes = readIdleMinutes(arguments.at(0));
    if (!minutes)
        return QStringLiteral("--idle: минуты должны быть числом от %1 до %2, а не «%3»")
            .arg(QLocale::c().toString(LeastIdleMinutes), QLocale::c().toString(MostIdleMinutes), arguments.at(0));
    line.idleMinutes = minutes;
    return {};
}

} // namespace

std::optional<double> readIdleMinutes(const QString &text)
{
    // Plain digits, then a fraction after a point or a comma ("0.5", "0,5"):
    // no sign, no exponent, no spaces.
    const qsizetype point = std::max(text.indexOf(QLatin1Char('.')), text.indexOf(QLatin1Char(',')));
    const QStringView whole = point < 0 ? QStringView(text) : QStringView(text).first(point);
    const QStringView fraction = point < 0 ? QStringView() : QStringView(text).sliced(point + 1);
    const std::optional<int> minutes = runtime::plainDecimal(whole, int(MostIdleMinutes));
    const bool digits = std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!minutes || (point >= 0 && (fraction.isEmpty() || fraction.size() > 6 || !digits)))
        return std::nullopt;
    const double value = *minutes + (fraction.isEmpty() ? 0.0 : fraction.toInt() / std::pow(10.0, fraction.size()));
    if (value < LeastIdleMinutes || value > MostIdleMinutes)
        return std::nullopt;
    return value;
}

const std::array<OptionDesign, 13> Options = {{
    {"--help", "", "показать эту справку и выйти", 0, 0,
     [](CommandLine &line, const QStringList &) { return setMode(line, Mode::Help, "--help"); }},
    {"--version", "", "показать название и версию программы и выйти", 0, 0,
     [](CommandLine &line, const QStringList &) { return setMode(line, Mode::Version, "--version"); }},
    {"--pdf", "FILE [YEAR]",
     "записать год (по умолчанию текущий) на одну страницу A4 для печати в PDF-файл FILE, не открывая окна", 1, 1,
     [](CommandLine &line, const QStringList &arguments) {
         return setFileAndYear(line, arguments, Mode::Pdf, "--pdf");
     }},
    {"--png", "FILE [YEAR]", "записать картину экрана 1920x1080 с годом YEAR в PNG-файл FILE, не открывая окна", 1, 1,
     [](CommandLine &line, const QStringList &arguments) {
         return setFileAndYear(line, arguments, Mode::Png, "--png");
     }},
    {"--ics", "FILE [YEAR]",
     "записать праздники, выходные, рабочие и сокращённые дни года в файл iCalendar FILE, не открывая окна", 1, 1,
     [](CommandLine &line, const QStringList &arguments) {
         return setFileAndYear(line, arguments, Mode::Ics, "--ics");
     }},
    {"--settings", "", "открыть окно настроек", 0, 0,
     [](CommandLine &line, const QStringList &) { return setMode(line, Mode::Settings, "--settings"); }},
    // Screen-saver hosts pass these; older hosts spell them with one dash.
    {"--root", "", "хранитель экрана: рисовать в корневом окне X или в окне из XSCREENSAVER_WINDOW", 0, 0,
     [](CommandLine &line, const QStringList &) {
         line.root = true;
         return QString();
     }},
    {"-root", "", "то же, что --root", 0, 0,
     [](CommandLine &line, const QStringList &) {
         line.root = true;
         return QString();
     }},
    {"--window-id", "ID", "хранитель экрана: рисовать в окне X с номером ID (0x… или десятичным)", 1, 0,
     [](CommandLine &line, const QStringList &arguments) {
         return setWindowId(line, arguments.at(0), "--window-id");
     }},
    {"-window-id", "ID", "то же, что --window-id", 1, 0,
     [](CommandLine &line, const QStringList &arguments) {
         return setWindowId(line, arguments.at(0), "-window-id");
     }},
    {"--idle", "[MINUTES]",
     "ждать весь сеанс и показывать календарь, когда мышь и клавиатура не тронуты MINUTES минут (от 0.05 до 120; "
     "по умолчанию из настроек, иначе 10); любое касание закрывает его",
     0, 1, setIdle},
    {"--music", "", "играть музыку, что бы ни было в настройках (хранитель экрана без этого молчит)", 0, 0,
     [](CommandLine &line, const QStringList &) {
         line.music = true;
         return QString();
     }},
    {"--no-music", "", "не играть музыку, что бы ни было в настройках", 0, 0,
     [](CommandLine &line, const QStringList &) {
         line.music = false;
         return QString();
     }},
}};

ParsedCommandLine parseCommandLine(const QStringList &arguments)
{
    ParsedCommandLine parsed;
    const auto isOptionName = [](const QString &argument) { return argument.startsWith(QLatin1String("--")); };
    for (qsizetype i = 0; i < arguments.size();) {
        const QString &argument = arguments[i++];
        const auto option = std::find_if(Options.begin(), Options.end(), [&argument](const OptionDesign &design) {
            return argument == QLatin1String(design.name);
        });
        if (option == Options.end()) {
            parsed.error = argument.startsWith(QLatin1Char('-'))
                               ? QStringLiteral("неизвестный параметр «%1»; см. --help").arg(argument)
                               : QStringLiteral("лишний аргумент «%1»; см. --help").arg(argument);
            return parsed;
        }
        QStringList values;
        for (int k = 0; k < option->requiredArguments; ++k) {
            if (i >= arguments.size() || isOptionName(arguments[i])) {
                parsed.error = QStringLiteral("после %1 нужно указать %2")
                                   .arg(QLatin1String(option->name), QLatin1String(option->arguments));
                return parsed;
            }
            values << arguments[i++];
        }
        for (int k = 0; k < option->optionalArguments && i < arguments.size() && !isOptionName(arguments[i]); ++k)
            values << arguments[i++];
        if (QString error = option->apply(parsed.line, values); !error.isEmpty()) {
            parsed.error = error;
            return parsed;
        }
    }
    return parsed;
}

QString helpText()
{
    QString text = QStringLiteral("Использование: zorelan [ПАРАМЕТР]\n"
                                  "Без параметров — календарь года на весь экран.\n\n");
    qsizetype width = 0;
    for (const OptionDesign &option : Options)
        width = std::max(width, qsizetype(qstrlen(option.name) + 1 + qstrlen(option.arguments)));
    for (const OptionDesign &option : Options) {
        const QString synopsis = QString::fromUtf8(option.name) + QLatin1Char(' ') + QString::fromUtf8(option.arguments);
        text += QStringLiteral("  ") + synopsis.trimmed().leftJustified(width) + QStringLiteral("  ") +
                QString::fromUtf8(option.help) + QLatin1Char('\n');
    }
    return text;
}

QString versionText()
{
    return QStringLiteral("Зорелан " ZORELAN_VERSION "\n");
}

} // namespace app
