// SPDX-License-Identifier: GPL-3.0-or-later
#include "fontfingerprint.h"
#include "system/fontwarmup.h"

#include <QProcess>
#include <QTest>

#include <clocale>
#include <cstring>
#include <unistd.h>

namespace {

// The place of a variable in the environment, -1 where it is not set.
int environmentPlace(const char *name)
{
    const std::size_t length = std::strlen(name);
    for (int i = 0; environ[i]; ++i) {
        if (std::strncmp(environ[i], name, length) == 0 && environ[i][length] == '=')
            return i;
    }
    return -1;
}

// The environment's entries in order, but for the two Qt removes.
QByteArrayList otherVariables()
{
    QByteArrayList entries;
    for (int i = 0; environ[i]; ++i) {
        const QByteArray entry(environ[i]);
        if (!entry.startsWith("DESKTOP_STARTUP_ID=") && !entry.startsWith("XDG_ACTIVATION_TOKEN="))
            entries << entry;
    }
    return entries;
}

} // namespace

class TestFontWarmUp : public QObject {
    Q_OBJECT
private slots:
    // The configuration is the one the environment names: a file of the
    // tests' own, the system's with two rules added.
    void initTestCase() { qputenv("FONTCONFIG_FILE", FONT_CONFIG_FILE); }

    // Read on the thread while the main thread does what the application does
    // meanwhile (sets the locale, removes the launcher's start-up id), the
    // configuration is the same as one read the usual way in a process of
    // its own: the same files, fonts and matches, the tests' rules among them.
    void readsTheConfigurationTheEnvironmentNames()
    {
        qputenv("DESKTOP_STARTUP_ID", "launcher-1");
        sys::FontWarmUp fonts;
        std::setlocale(LC_ALL, "");
        qunsetenv("DESKTOP_STARTUP_ID");
        fonts.wait();
        // Read once for the process: a file named from now on is not read.
        qputenv("FONTCONFIG_FILE", "/nonexistent/fonts.conf");
        const QByteArray warm = fontFingerprint();

        QProcess plain;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), QStringLiteral(FONT_CONFIG_FILE));
        plain.setProcessEnvironment(environment);
        plain.start(QStringLiteral(FONT_FINGERPRINT), {});
        QVERIFY(plain.waitForFinished(30000));
        QCOMPARE(plain.exitCode(), 0);
        QCOMPARE(warm, plain.readAllStandardOutput());
        QVERIFY(warm.contains("file " FONT_CONFIG_FILE));
        QVERIFY2(warm.contains(":pixelsize=15"), warm.constData());
        QVERIFY2(warm.contains(":hintstyle=0"), warm.constData());
    }

    // Qt removes these while the thread reads the environment: they go to
    // its end with their values, and the rest keeps its order.
    void removedVariablesGoLast()
    {
        qputenv("DESKTOP_STARTUP_ID", "launcher-2");
        qputenv("XDG_ACTIVATION_TOKEN", "");
        qputenv("ZORELAN_TEST_AFTER", "after");
        QVERIFY(environmentPlace("DESKTOP_STARTUP_ID") < environmentPlace("ZORELAN_TEST_AFTER"));
        const QByteArrayList others = otherVariables();
        sys::moveRemovedVariablesLast();
        QCOMPARE(otherVariables(), others);
        int count = 0;
        while (environ[count])
            ++count;
        QCOMPARE(environmentPlace("DESKTOP_STARTUP_ID"), count - 2);
        QCOMPARE(environmentPlace("XDG_ACTIVATION_TOKEN"), count - 1);
        QCOMPARE(qgetenv("DESKTOP_STARTUP_ID"), QByteArray("launcher-2"));
        QVERIFY(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
        QVERIFY(qEnvironmentVariableIsEmpty("XDG_ACTIVATION_TOKEN"));
        qunsetenv("DESKTOP_STARTUP_ID");
        qunsetenv("XDG_ACTIVATION_TOKEN");
        qunsetenv("ZORELAN_TEST_AFTER");

        // Neither set: nothing is added.
        sys::moveRemovedVariablesLast();
        QCOMPARE(environmentPlace("DESKTOP_STARTUP_ID"), -1);
        QCOMPARE(environmentPlace("XDG_ACTIVATION_TOKEN"), -1);
    }
};

QTEST_GUILESS_MAIN(TestFontWarmUp)
#include "tst_fontwarmup.moc"
