#pragma once
// A benchmark measured in child processes, each run its own (its own peak memory): the child is
// a program started with "--hijo" and the case's words, and prints its figures on one line.
#include "bench/Comparacion.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kvbench {

// The figures the child printed, split at blanks: exactly cuantos of them, or none, with what
// the failed run said in *falla.
inline QStringList corridaHija(const QString& programa, const QStringList& caso, int cuantos, QString* falla = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(programa, QStringList{QStringLiteral("--hijo")} + caso);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (falla)
            *falla = QStringLiteral("código %1: %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError()).simplified());
        return {};
    }
    const QStringList v = QString::fromLatin1(p.readAllStandardOutput()).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (v.size() == cuantos) return v;
    if (falla) *falla = QStringLiteral("se esperaban %1 cifras y llegaron %2").arg(cuantos).arg(v.size());
    return {};
}

} // namespace kvbench
