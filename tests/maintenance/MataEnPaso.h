#pragma once
// Kill tests of the maintenance operations: a child process of this test program runs the
// operation and is killed (SIGKILL, as kill -9 does) when it reaches a named step; the parent
// then looks at what the kill left, as the next start or the next run finds it.
#include "controls/nConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <gtest/gtest.h>
#include <csignal>
#include <unistd.h>

namespace kvtest {

// A child process of this one running the program `nombre`, once it has read `leidos` bytes
// (it is at work); 0 when it ended or never came.
inline pid_t hijaTrabajando(const QString& nombre, qint64 leidos)
{
    for (int vuelta = 0; vuelta < 600000; ++vuelta) {
        for (const QString& d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool esNumero = false;
            const int pid = d.toInt(&esNumero);
            if (!esNumero) continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray t = stat.readAll();
            const qsizetype cierra = t.lastIndexOf(')');
            const QList<QByteArray> campos = t.mid(cierra + 2).split(' ');
            if (campos.size() < 2 || campos.at(1).toInt() != ::getpid()) continue;
            if (t.mid(t.indexOf('(') + 1, cierra - t.indexOf('(') - 1) != nombre.toLatin1()) continue;
            QFile io(QStringLiteral("/proc/%1/io").arg(pid));
            if (!io.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& l : io.readAll().split('\n'))
                if (l.startsWith("rchar:") && l.mid(6).trimmed().toLongLong() >= leidos) return pid;
        }
        ::usleep(500);
    }
    return 0;
}

// The child's side: the antesDe answer that kills this process at the step named by
// KV_MATA_PASO, after leaving the mark KV_MATA_MARCA that tells the parent the step was reached.
// With KV_MATA_CON_HIJA the kill waits, past that step, until that program (a server client the
// step starts) is at work, and takes it too, as a kill of the process group does.
inline std::function<bool(const QString&)> mataEnPaso()
{
    // Or a pause at the step KV_PAUSA_PASO: the mark KV_PAUSA_MARCA says it was reached, and the
    // run goes on once the file KV_PAUSA_SIGUE is there.
    if (const QString pausa = qEnvironmentVariable("KV_PAUSA_PASO"); !pausa.isEmpty()) {
        const QString marca = qEnvironmentVariable("KV_PAUSA_MARCA"), sigue = qEnvironmentVariable("KV_PAUSA_SIGUE");
        return [pausa, marca, sigue](const QString& s) {
            if (s != pausa) return true;
            QFile(marca).open(QIODevice::WriteOnly);
            for (int i = 0; i < 120000 && !QFile::exists(sigue); ++i) ::usleep(1000);
            return true;
        };
    }
    const QString paso = qEnvironmentVariable("KV_MATA_PASO");
    const QString marca = qEnvironmentVariable("KV_MATA_MARCA");
    const QString hija = qEnvironmentVariable("KV_MATA_CON_HIJA");
    if (!hija.isEmpty()) ::setpgid(0, 0);
    auto armada = std::make_shared<std::atomic<bool>>(false);
    return [paso, marca, hija, armada](const QString& s) {
        // A client done before it was caught: the kill comes at the next step at the latest.
        if (*armada || (s == paso && hija.isEmpty())) {
            QFile(marca).open(QIODevice::WriteOnly);
            ::kill(hija.isEmpty() ? ::getpid() : 0, SIGKILL);
            return false;
        }
        if (s != paso) return true;
        *armada = true;
        std::thread([hija, marca] {
            hijaTrabajando(hija, 16384);
            QFile(marca).open(QIODevice::WriteOnly);
            ::kill(0, SIGKILL);
        }).detach();
        return true;
    };
}

// The child's side of a run on the parent's company: opens the SQLite file KV_HIJA_DESTINO names
// or, with KV_HIJA_PG, that schema on the test server. Call it under ASSERT_NO_FATAL_FAILURE.
inline void abreDestinoHija(nConnection& c)
{
    const QString destino = qEnvironmentVariable("KV_HIJA_DESTINO");
    if (qEnvironmentVariableIsEmpty("KV_HIJA_PG")) {
        ASSERT_TRUE(c.openSqlite(destino));
    } else {
        ASSERT_TRUE(c.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")));
        ASSERT_GE(c.execute(QStringLiteral("SET search_path TO ") + destino), 0);
    }
}

// Starts the disabled child test `prueba` of this program with the given environment added;
// enLaHija runs in the child before the program starts (to take another user's identity).
inline void arrancaHija(QProcess& p, const QString& prueba, const QMap<QString, QString>& entorno,
                        const std::function<void()>& enLaHija = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = entorno.cbegin(); it != entorno.cend(); ++it) env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    if (enLaHija) p.setChildProcessModifier(enLaHija);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba, QStringLiteral("--gtest_also_run_disabled_tests")});
}

// The parent's side: runs the disabled child test `prueba` of this program with the given
// environment and the step to die at. True when the child was killed at that step.
inline bool correYMataEn(const QString& prueba, const QString& paso, const QString& marca, QMap<QString, QString> entorno,
                         QString* salida = nullptr, const std::function<void()>& enLaHija = {})
{
    QFile::remove(marca);
    entorno.insert(QStringLiteral("KV_MATA_PASO"), paso);
    entorno.insert(QStringLiteral("KV_MATA_MARCA"), marca);
    QProcess p;
    arrancaHija(p, prueba, entorno, enLaHija);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    if (salida) *salida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::CrashExit && QFile::exists(marca);
}

// The parent's side of a pause: runs the disabled child test `prueba` stopping at paso; while the
// child waits there enLaPausa runs here, then the child goes on. True when the child reached the
// step and then ended with its test passed.
inline bool correConPausaEn(const QString& prueba, const QString& paso, const QString& marca, QMap<QString, QString> entorno,
                            const std::function<void()>& enLaPausa, QString* salida = nullptr, const std::function<void()>& enLaHija = {})
{
    const QString sigue = marca + QStringLiteral(".sigue");
    QFile::remove(marca);
    QFile::remove(sigue);
    entorno.insert(QStringLiteral("KV_PAUSA_PASO"), paso);
    entorno.insert(QStringLiteral("KV_PAUSA_MARCA"), marca);
    entorno.insert(QStringLiteral("KV_PAUSA_SIGUE"), sigue);
    QProcess p;
    arrancaHija(p, prueba, entorno, enLaHija);
    bool llego = false;
    for (int i = 0; i < 6000 && !llego; ++i) {
        llego = QFile::exists(marca);
        if (!llego && p.waitForFinished(20)) break;
    }
    if (llego) enLaPausa();
    QFile(sigue).open(QIODevice::WriteOnly);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    if (salida) *salida = QString::fromLocal8Bit(p.readAll());
    QFile::remove(marca);
    QFile::remove(sigue);
    return llego && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace kvtest
