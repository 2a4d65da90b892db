// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form1.h"
#include "media/mci.h"
#include "runtime/clock.h"
#include "runtime/random.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorelan"));

    runtime::SystemClock clock;
    runtime::SystemRandom random;
    int status = 0;
    {
        app::Form1 form(app::Environment{
            .clock = clock,
            .random = random,
            .mci = media::mciExecute,
            .programFolder = QCoreApplication::applicationDirPath(),
            .currentFolder = QDir::currentPath(),
        });
        if (!form.Load())
            return 0;
        form.showAndStart();
        status = QApplication::exec();
    }
    media::mciShutdown();
    return status;
}
