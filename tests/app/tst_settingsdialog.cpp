// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingsdialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using app::MonitorChoice;
using app::Settings;

// Works the settings dialog through its controls, without showing it, and compares the Settings it
// gives back. Each test builds a dialog from a Settings value and finds controls by type and
// accessible name, so the Russian strings here must match the dialog's own. Reading settings()
// after a change shows that the controls' state, and not the value first passed in, is what
// counts.
Q_DECLARE_METATYPE(Settings)

class TestSettingsDialog final : public QObject {
    Q_OBJECT

    template <typename Control>
    static Control *named(const QDialog &dialog, const QString &name)
    {
        // Searches all levels of the dialog and takes the first match.
        for (Control *control : dialog.findChildren<Control *>()) {
            if (control->accessibleName() == name)
                return control;
        }
        // Callers use the result unchecked, so a renamed control crashes the test instead of
        // failing a comparison.
        return nullptr;
    }

    // The program's folder and the data folders, each empty until a test puts
    // files there, so that no installed file shows.
    QTemporaryDir program;
    QTemporaryDir userData;
    QTemporaryDir systemData;

    static QString picture(const QString &path, QColor colour)
    {
        QImage image(400, 100, QImage::Format_RGB32);
        image.fill(colour);
        if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG"))
            qFatal("cannot write the picture");
        return path;
    }

    static QString textFile(const QString &path)
    {
        QFile file(path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) || file.write("01.01 x\n") != 8)
            qFatal("cannot write the text");
        return path;
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", userData.path().toLocal8Bit());
        qputenv("XDG_DATA_DIRS", systemData.path().toLocal8Bit());
    }

    // What it is given it shows, and gives back unchanged.
    void showsAndGivesBack_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::newRow("defaults") << Settings{};
        QTest::newRow("all changed") << Settings{.music = false,
                                                 .volume = 40,
                                                 .picture = QStringLiteral("/srv/sea.jpg"),
                                                 .names = QStringLiteral("/srv/имена.txt"),
                                                 .monitors = MonitorChoice::Primary,
                                                 .fasts = false};
    }
    void showsAndGivesBack()
    {
        QFETCH(Settings, settings);
        const app::SettingsDialog dialog(settings, program.path());
        QCOMPARE(dialog.settings(), settings);
        QCOMPARE(named<QCheckBox>(dialog, QStringLiteral("Играть музыку"))->isChecked(), settings.music);
        QCOMPARE(named<QSlider>(dialog, QStringLiteral("Громкость"))->value(), settings.volume);
        QCOMPARE(named<QSlider>(dialog, QStringLiteral("Громкость"))->isEnabled(), settings.music);
    }

    // Every control a user works has a name a screen reader says: its own,
    // or its text.
    void everyControlNamed()
    {
        const app::SettingsDialog dialog(Settings{}, program.path());
        QStringList unnamed;
        for (const QWidget *control : dialog.findChildren<QWidget *>()) {
            const bool works = qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QSlider *>(control)
                               || qobject_cast<const QLineEdit *>(control);
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(control));
            if (works && (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty()))
                unnamed << QString::fromLatin1(control->metaObject()->className());
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
    }

    // Edited: the controls' state comes back as settings; a typed path as a
    // whole one, spaces around it dropped.
    void editedControls()
    {
        app::SettingsDialog dialog(Settings{}, program.path());
        named<QCheckBox>(dialog, QStringLiteral("Играть музыку"))->setChecked(false);
        named<QSlider>(dialog, QStringLiteral("Громкость"))->setValue(70);
        named<QLineEdit>(dialog, QStringLiteral("Картинка фона"))->setText(QStringLiteral(" sea.jpg "));
        named<QLineEdit>(dialog, QStringLiteral("Файл именин"))->setText(QStringLiteral("  "));
        named<QRadioButton>(dialog, QStringLiteral("Только на главном мониторе"))->setChecked(true);
        QCOMPARE(dialog.settings(), (Settings{.music = false,
                                              .volume = 70,
                                              .picture = QDir::current().absoluteFilePath(QStringLiteral("sea.jpg")),
                                              .names = QString(),
                                              .monitors = MonitorChoice::Primary}));
    }

    // The preview shows the picture the calendar will show: the chosen one
    // where it is a picture file, else the user's own, the installed or the
    // shipped one; "нет картинки" only where there is none at all. The line
    // under the name-day field names the file the calendar will read.
    void filesInUse()
    {
        const QString shipped = program.filePath(QStringLiteral("Data/velmar.jpg"));
        const QString userNames = userData.filePath(QStringLiteral("zorelan/name.txt"));
        const QString chosen = picture(program.filePath(QStringLiteral("chosen.png")), Qt::red);
        const QString shippedNames = textFile(program.filePath(QStringLiteral("Data/name.txt")));

        app::SettingsDialog dialog(Settings{}, program.path());
        const QLabel *preview = named<QLabel>(dialog, QStringLiteral("Образец картинки фона"));
        const QLabel *names = named<QLabel>(dialog, QStringLiteral("Файл именин календаря"));
        QLineEdit *pictureField = named<QLineEdit>(dialog, QStringLiteral("Картинка фона"));
        QLineEdit *namesField = named<QLineEdit>(dialog, QStringLiteral("Файл именин"));
        const auto shownColour = [preview] {
            return preview->pixmap().isNull() ? QColor() : preview->pixmap().toImage().pixelColor(96, 24);
        };

        QVERIFY(preview->pixmap().isNull());
        QCOMPARE(preview->text(), QStringLiteral("нет картинки"));
        QCOMPARE(names->text(), QStringLiteral("Календарь возьмёт имена из ") + shippedNames);

        pictureField->setText(chosen);
        QCOMPARE(preview->pixmap().size(), QSize(192, 48));
        QCOMPARE(shownColour(), QColor(Qt::red));
        QCOMPARE(preview->toolTip(), chosen);

        // Nothing chosen, or a file that is not there: the shipped picture.
        picture(shipped, Qt::blue);
        pictureField->setText(QString());
        QCOMPARE(shownColour(), QColor(Qt::blue));
        QCOMPARE(preview->toolTip(), shipped);
        pictureField->setText(program.filePath(QStringLiteral("none.png")));
        QCOMPARE(shownColour(), QColor(Qt::blue));

        // The user's own files come before the shipped ones.
        picture(userData.filePath(QStringLiteral("zorelan/velmar.jpg")), Qt::green);
        textFile(userNames);
        pictureField->setText(QString());
        namesField->setText(QString());
        QCOMPARE(shownColour(), QColor(Qt::green));
        QCOMPARE(names->text(), QStringLiteral("Календарь возьмёт имена из ") + userNames);

        // A chosen name-day file that is not there leaves the user's; with
        // none anywhere, the line says so.
        namesField->setText(program.filePath(QStringLiteral("none.txt")));
        QCOMPARE(names->text(), QStringLiteral("Календарь возьмёт имена из ") + userNames);
        QVERIFY(QFile::remove(userNames) && QFile::remove(shippedNames));
        namesField->setText(QString());
        QCOMPARE(names->text(), QStringLiteral("нет файла именин"));
    }
};

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
