#pragma once
// Kill tests of the maintenance operations: a child process of this test program runs the
// operation and is killed (SIGKILL, as kill -9 does) when it reaches a named step; the parent
// then looks at what the kill left, as the next start or the next run finds it.
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <csignal>
#include <unistd.h>

namespace kvtest {

// The child's side: the antesDe answer that kills this process at the step named by
// KV_MATA_PASO, after leaving the mark KV_MATA_MARCA that tells the parent the step was reached.
inline std::function<bool(const QString&)> mataEnPaso()
{
    const QString paso = qEnvironmentVariable("KV_MATA_PASO");
    const QString marca = qEnvironmentVariable("KV_MATA_MARCA");
    return [paso, marca](const QString& s) {
        if (s != paso) return true;
        QFile(marca).open(QIODevice::WriteOnly);
        ::kill(::getpid(), SIGKILL);
        return false;
    };
}

// The parent's side: runs the disabled child test `prueba` of this program with the given
// environment and the step to die at. True when the child was killed at that step.
inline bool correYMataEn(const QString& prueba, const QString& paso, const QString& marca, QMap<QString, QString> entorno,
                         QString* salida = nullptr)
{
    QFile::remove(marca);
    entorno.insert(QStringLiteral("KV_MATA_PASO"), paso);
    entorno.insert(QStringLiteral("KV_MATA_MARCA"), marca);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = entorno.cbegin(); it != entorno.cend(); ++it) env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba, QStringLiteral("--gtest_also_run_disabled_tests")});
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    if (salida) *salida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::CrashExit && QFile::exists(marca);
}

} // namespace kvtest
