#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

// An exception that escapes the event loop ends the program with its exit status; the window used
// to be destroyed by exit handlers after the application object, and the process died with
// SIGSEGV instead.
TEST(ProgramExit, CrashInsteadOfExitStatusOneOrTwo) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARNWHISTLE_THROWING_LOOP_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().constData();
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray("Error: std::bad_alloc\n"));
}

}  // namespace
