// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the instance lock at the path given, says so on its output with the
// lock's problem line (empty when there is none), and waits to be killed.
#include "system/instance.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    sys::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    std::puts(instance.acquire() == sys::SingleInstance::Result::Only ? "held" : "refused");
    std::puts(instance.problem().toLocal8Bit().constData());
    std::fflush(stdout);
    QThread::sleep(60);
    return 0;
}
