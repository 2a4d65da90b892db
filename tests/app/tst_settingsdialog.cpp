// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingsdialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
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

private slots:
    // What it is given it shows, and gives back unchanged.
    void showsAndGivesBack_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::newRow("defaults") << Settings{};
        // Music is off here while the volume is 40: the slider is disabled but must still show its
        // value and give it back.
        QTest::newRow("all changed") << Settings{.music = false,
                                                 .volume = 40,
                                                 .picture = QStringLiteral("/srv/sea.jpg"),
                                                 .names = QStringLiteral("/srv/имена.txt"),
                                                 .monitors = MonitorChoice::Primary};
    }
    void showsAndGivesBack()
    {
        QFETCH(Settings, settings);
        const app::SettingsDialog dialog(settings);
        QCOMPARE(dialog.settings(), settings);
        QCOMPARE(named<QCheckBox>(dialog, QStringLiteral("Играть музыку"))->isChecked(), settings.music);
        QCOMPARE(named<QSlider>(dialog, QStringLiteral("Громкость"))->value(), settings.volume);
        QCOMPARE(named<QSlider>(dialog, QStringLiteral("Громкость"))->isEnabled(), settings.music);
    }

    // Every control a user works has a name a screen reader says: its own,
    // or its text.
    void everyControlNamed()
    {
        const app::SettingsDialog dialog(Settings{});
        QStringList unnamed;
        for (const QWidget *control : dialog.findChildren<QWidget *>()) {
            // Check boxes and radio buttons are covered as QAbstractButton; labels and plain
            // containers are passed over.
            const bool works = qobject_cast<const QAbstractButton *>(control) || qobject_cast<const QSlider *>(control)
                               || qobject_cast<const QLineEdit *>(control);
            // The query takes a non-const object, hence the cast. Qt owns the interface it
            // returns, so it is not deleted here.
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(control));
            // Names are gathered first and checked after the loop, so one failure lists the class
            // of every unnamed control.
            if (works && (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty()))
                unnamed << QString::fromLatin1(control->metaObject()->className());
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
    }

    // Edited: the controls' state comes back as settings; a typed path as a
    // whole one, spaces around it dropped.
    void editedControls()
    {
        app::SettingsDialog dialog(Settings{});
        named<QCheckBox>(dialog, QStringLiteral("Играть музыку"))->setChecked(false);
        // The slider is disabled by now, since music is off, but setValue works on it all the
        // same.
        named<QSlider>(dialog, QStringLiteral("Громкость"))->setValue(70);
        named<QLineEdit>(dialog, QStringLiteral("Картинка фона"))->setText(QStringLiteral(" sea.jpg "));
        // Nothing but spaces means no file: it must come back empty, not as a path in the current
        // folder.
        named<QLineEdit>(dialog, QStringLiteral("Файл именин"))->setText(QStringLiteral("  "));
        named<QRadioButton>(dialog, QStringLiteral("Только на главном мониторе"))->setChecked(true);
        // The extra parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        QCOMPARE(dialog.settings(), (Settings{.music = false,
                                              .volume = 70,
                                              .picture = QDir::current().absoluteFilePath(QStringLiteral("sea.jpg")),
                                              .names = QString(),
                                              .monitors = MonitorChoice::Primary}));
    }

    // The preview shows the chosen picture, and says when there is none.
    void preview()
    {
        QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("wide.png"));
        // Four times as wide as it is high, so the scaled size shows whether the proportions are
        // kept: at a width of 192 the height is 192 * 100 / 400 = 48.
        QImage image(400, 100, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));
        Settings settings;
        settings.picture = picture;
        app::SettingsDialog dialog(settings);
        const QLabel *preview = named<QLabel>(dialog, QStringLiteral("Образец картинки фона"));
        QCOMPARE(preview->pixmap().size(), QSize(192, 48));
        // The middle of the 192 by 48 preview. PNG loses nothing, so the red must be exact.
        QCOMPARE(preview->pixmap().toImage().pixelColor(96, 24), QColor(Qt::red));
        // No file of this name was written. The same label is checked right after the edit, with
        // no event loop between, so the dialog must update it at once.
        named<QLineEdit>(dialog, QStringLiteral("Картинка фона"))->setText(folder.filePath(QStringLiteral("none.png")));
        QVERIFY(preview->pixmap().isNull());
        QCOMPARE(preview->text(), QStringLiteral("нет картинки"));
    }
};

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
