// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingsdialog.h"

#include "app/datalookup.h"
#include "app/desktopentry.h"
#include "app/idleautostart.h"
#include "app/options.h"
#include "app/problem.h"
#include "app/tofront.h"
#include "system/display.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTranslator>
#include <QVBoxLayout>


namespace app {

namespace {

constexpr QSize PreviewSize(192, 108);
// Room for a path of some length.
constexpr int FieldCharacters = 40;
// A preview never decodes more than this, whatever the file claims.
constexpr int PreviewAllocationLimitMB = 256;

// A file's path, typed or chosen with the file dialog.
struct FileField {
    const char *name;        // the field's, and the file dialog's title
    const char *chooseName;  // the button's
    const char *filter;      // the file dialog's
};
constexpr FileField PictureField{"Картинка фона", "Выбрать картинку фона",
                                 "Картинки (*.jpg *.jpeg *.png *.bmp *.gif *.webp);;Все файлы (*)"};
constexpr FileField NamesField{"Файл именин", "Выбрать файл именин", "Текстовые файлы (*.txt);;Все файлы (*)"};

// The field with a "Выбрать…" button beside it; empty, it stands for the
// installed file.
QWidget *fileRow(QLineEdit *field, const FileField &design)
{
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * FieldCharacters);
    field->setPlaceholderText(QStringLiteral("как при установке"));
    field->setAccessibleName(QString::fromUtf8(design.name));
    auto *choose = new QPushButton(QStringLiteral("Выбрать…"));
    choose->setAccessibleName(QString::fromUtf8(design.chooseName));
    QObject::connect(choose, &QPushButton::clicked, field, [field, &design] {
        const QString chosen = QFileDialog::getOpenFileName(field->window(), QString::fromUtf8(design.name),
                                                            field->text(), QString::fromUtf8(design.filter));
        if (!chosen.isEmpty())
            field->setText(chosen);
    });
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(choose);
    return row;
}

QString wholePath(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QString() : QFileInfo(trimmed).absoluteFilePath();
}

} // namespace

SettingsDialog::SettingsDialog(const Settings &settings, const QString &programFolder, QWidget *parent)
    : QDialog(parent),
      music_(new QCheckBox(QStringLiteral("&Играть музыку"))),
      volume_(new QSlider(Qt::Horizontal)),
      volumeValue_(new QLabel),
      picture_(new QLineEdit(settings.picture)),
      preview_(new QLabel),
      names_(new QLineEdit(settings.names)),
      namesInUse_(new QLabel),
      programFolder_(programFolder),
      allMonitors_(new QRadioButton(QStringLiteral("На &всех мониторах"))),
      primaryMonitor_(new QRadioButton(QStringLiteral("Только на &главном мониторе"))),
      given_(settings),
      idle_(new QCheckBox(QStringLiteral("Показывать календарь &после"))),
      idleMinutes_(new QDoubleSpinBox),
      idleMusic_(new QCheckBox(QStringLiteral("Играть музыку и в календаре после &бездействия")))
{
    setWindowTitle(QStringLiteral("Зорелан — настройки"));

    music_->setChecked(settings.music);
    music_->setAccessibleName(QStringLiteral("Играть музыку"));

    volume_->setRange(0, 100);
    volume_->setPageStep(10);
    volume_->setValue(settings.volume);
    volume_->setAccessibleName(QStringLiteral("Громкость"));
    volumeValue_->setMinimumWidth(volumeValue_->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    const auto showVolume = [this](int value) { volumeValue_->setText(QStringLiteral("%1 %").arg(value)); };
    showVolume(settings.volume);
    connect(volume_, &QSlider::valueChanged, this, showVolume);
    volume_->setEnabled(settings.music);
    connect(music_, &QCheckBox::toggled, volume_, &QWidget::setEnabled);
    auto *volumeRow = new QWidget;
    auto *volumeLayout = new QHBoxLayout(volumeRow);
    volumeLayout->setContentsMargins(0, 0, 0, 0);
    volumeLayout->addWidget(volume_, 1);
    volumeLayout->addWidget(volumeValue_);

    connect(picture_, &QLineEdit::textChanged, this, &SettingsDialog::showFilesInUse);
    connect(names_, &QLineEdit::textChanged, this, &SettingsDialog::showFilesInUse);
    namesInUse_->setAccessibleName(QStringLiteral("Файл именин календаря"));
    namesInUse_->setWordWrap(true);
    preview_->setFixedSize(PreviewSize);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setAccessibleName(QStringLiteral("Образец картинки фона"));

    auto *monitors = new QGroupBox(QStringLiteral("Календарь показывается"));
    monitors->setAccessibleName(QStringLiteral("Мониторы"));
    auto *monitorsLayout = new QVBoxLayout(monitors);
    monitorsLayout->addWidget(allMonitors_);
    monitorsLayout->addWidget(primaryMonitor_);
    allMonitors_->setAccessibleName(QStringLiteral("На всех мониторах"));
    primaryMonitor_->setAccessibleName(QStringLiteral("Только на главном мониторе"));
    (settings.monitors == MonitorChoice::All ? allMonitors_ : primaryMonitor_)->setChecked(true);

    // "Показывать календарь после N минут бездействия", N in its own field.
    idle_->setAccessibleName(QStringLiteral("Показывать календарь после бездействия"));
    idleMinutes_->setRange(LeastIdleMinutes, MostIdleMinutes);
    idleMinutes_->setDecimals(2);
    idleMinutes_->setSingleStep(1);
    idleMinutes_->setValue(settings.idleMinutes);
    idleMinutes_->setAccessibleName(QStringLiteral("Минут бездействия"));
    // The field inside the spin box is what a screen reader reaches.
    if (auto *minutesText = idleMinutes_->findChild<QLineEdit *>())
        minutesText->setAccessibleName(idleMinutes_->accessibleName());
    idleMusic_->setChecked(settings.idleMusic);
    idleMusic_->setAccessibleName(QStringLiteral("Играть музыку в календаре после бездействия"));
    for (QWidget *part : std::initializer_list<QWidget *>{idleMinutes_, idleMusic_}) {
        part->setEnabled(false);
        connect(idle_, &QCheckBox::toggled, part, &QWidget::setEnabled);
    }
    auto *idleRow = new QWidget;
    auto *idleLayout = new QHBoxLayout(idleRow);
    idleLayout->setContentsMargins(0, 0, 0, 0);
    idleLayout->addWidget(idle_);
    idleLayout->addWidget(idleMinutes_);
    idleLayout->addWidget(new QLabel(QStringLiteral("минут бездействия")));
    idleLayout->addStretch(1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Named here: the dialog needs no translation files.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(music_);
    auto *volumeLabel = new QLabel(QStringLiteral("Гр&омкость:"));
    volumeLabel->setBuddy(volume_);
    form->addRow(volumeLabel, volumeRow);
    auto *pictureLabel = new QLabel(QStringLiteral("&Картинка фона:"));
    pictureLabel->setBuddy(picture_);
    form->addRow(pictureLabel, fileRow(picture_, PictureField));
    form->addRow(QString(), preview_);
    auto *namesLabel = new QLabel(QStringLiteral("&Файл именин:"));
    namesLabel->setBuddy(names_);
    form->addRow(namesLabel, fileRow(names_, NamesField));
    form->addRow(QString(), namesInUse_);
    form->addRow(monitors);
    form->addRow(idleRow);
    form->addRow(idleMusic_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    showFilesInUse();
}

Settings SettingsDialog::settings() const
{
    Settings chosen = given_;
    chosen.music = music_->isChecked();
    chosen.volume = volume_->value();
    chosen.picture = wholePath(picture_->text());
    chosen.names = wholePath(names_->text());
    chosen.monitors = primaryMonitor_->isChecked() ? MonitorChoice::Primary : MonitorChoice::All;
    chosen.idleMinutes = idleMinutes_->value();
    chosen.idleMusic = idleMusic_->isChecked();
    return chosen;
}

void SettingsDialog::setIdleCalendarOn(bool on)
{
    idle_->setChecked(on);
}

bool SettingsDialog::idleCalendarOn() const
{
    return idle_->isChecked();
}

void SettingsDialog::showFilesInUse()
{
    // The calendar is started in its own folder, where the shipped files lie.
    const DataFiles files = findDataFiles(settings(), programFolder_, programFolder_);
    QImage picture;
    if (QFileInfo(files.pictureFile).isFile()) {
        QImageReader reader(files.pictureFile);
        reader.setAllocationLimit(PreviewAllocationLimitMB);
        const QSize size = reader.size();
        if (size.isValid())
            reader.setScaledSize(size.scaled(PreviewSize, Qt::KeepAspectRatio));
        picture = reader.read();
    }
    preview_->setPixmap(QPixmap::fromImage(picture));
    preview_->setText(picture.isNull() ? QStringLiteral("нет картинки") : QString());
    preview_->setToolTip(picture.isNull() ? QString() : files.pictureFile);
    preview_->setAccessibleDescription(preview_->toolTip());
    namesInUse_->setText(QFileInfo(files.nameDayFile).isFile()
                             ? QStringLiteral("Календарь возьмёт имена из %1").arg(files.nameDayFile)
                             : QStringLiteral("нет файла именин"));
}

namespace {

// The watcher follows the window's choice: started anew when it is on, so
// that it waits the minutes just saved; ended when it is turned off. The
// problem, or empty.
QString applyIdleCalendar(bool on, bool wasOn)
{
    if (!on && !wasOn)
        return {};
    const QString program = QCoreApplication::applicationFilePath();
    if (const sys::SaveResult entry = setIdleAutostart(on, program); !entry)
        return QStringLiteral("не удалось %1 %2: %3")
            .arg(on ? QStringLiteral("записать") : QStringLiteral("удалить"), idleAutostartPath(), entry.reason);
    if (!stopIdleWatcher())
        return QStringLiteral("календарь после бездействия не закончил ждать");
    if (on && !startIdleWatcher(program))
        return QStringLiteral("календарь после бездействия не ждёт: %1 --idle закончился сразу").arg(program);
    return {};
}

} // namespace

int runSettingsWindow(char *argv[])
{
    int qtArguments = 1;
    QApplication application(qtArguments, argv);
    sys::closeDisplayProbe();
    QApplication::setApplicationName(QStringLiteral("zorelan"));
    // The file dialog's own texts in Russian, where Debian's translations of
    // Qt are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    const QString path = settingsFilePath();
    SettingsDialog dialog(loadUserSettings(), QCoreApplication::applicationDirPath());
    dialog.setIdleCalendarOn(idleAutostartOn());
    // Named as the calendar is, before it shows, so that docks find its entry.
    dialog.winId();
    nameForDesktop(*dialog.windowHandle());
    bringToFrontOnceShown(dialog);
    // Closed after a save that failed, the window ends with the failure.
    int status = 0;
    while (dialog.exec() == QDialog::Accepted) {
        const sys::SaveResult saved = writeSettings(path, dialog.settings());
        const QString problem =
            !saved ? QStringLiteral("не удалось записать настройки в %1: %2").arg(path, saved.reason)
                   : applyIdleCalendar(dialog.idleCalendarOn(), idleAutostartOn());
        if (problem.isEmpty())
            return 0;
        sayProblem(problem);
        QMessageBox::warning(&dialog, QStringLiteral("Зорелан"), problem.left(1).toUpper() + problem.mid(1));
        status = 1;
    }
    return status;
}

} // namespace app
