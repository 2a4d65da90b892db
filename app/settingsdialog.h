// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/settings.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace app {

// The settings window: the music and its volume, the background picture
// (with a preview), the name-day file, the monitors, and the idle calendar. It only shows and
// edits; the caller writes what it gives on OK. The preview and the line
// under the name-day field show the files the calendar will read with the
// settings as they stand, found as the calendar finds them from
// `programFolder`: the chosen file where it is one, else the user's, the
// installed or the shipped one.
class SettingsDialog final : public QDialog {
    Q_OBJECT
public:
    SettingsDialog(const Settings &settings, const QString &programFolder, QWidget *parent = nullptr);

    Settings settings() const;
    // Whether the idle calendar starts with the session (its autostart entry).
    void setIdleCalendarOn(bool on);
    bool idleCalendarOn() const;

private:
    void showFilesInUse();

    QCheckBox *music_;
    QSlider *volume_;
    QLabel *volumeValue_;
    QLineEdit *picture_;
    QLabel *preview_;
    QLineEdit *names_;
    QLabel *namesInUse_;
    QString programFolder_;
    QRadioButton *allMonitors_;
    QRadioButton *primaryMonitor_;
    Settings given_;  // keeps the keys the dialog has no control for
    QCheckBox *idle_;
    QDoubleSpinBox *idleMinutes_;
    QCheckBox *idleMusic_;
};

// `zorelan --settings`: the window over the user's settings file, written on
// OK; the idle calendar turned on writes its autostart entry and starts the
// watcher at once, turned off removes the entry and ends the watcher. It takes no lock, so it opens beside a running calendar, which reads
// the file at its next start. Answers the exit status.
int runSettingsWindow(char *argv[]);

} // namespace app
