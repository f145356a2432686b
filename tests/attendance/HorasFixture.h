#pragma once
// Shared fixture of the hour-bank tests: a company database with the engine's tables, and
// helpers to write employees, movements and annual balances.
#include "common/TestDb.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kvtest {

class HorasTest : public DbTest {
protected:
    void registerSchema() override;
    void TearDown() override;
    void exec(const QString& sql);
    long contar(const QString& sql);
    // An active employee; extra: "Col=value;Col=value".
    void empleado(long ntrab, const QString& extra = QString());
    void mov(long emp, const QDate& f, int cons, int tipoSaldo, int tipoMov, double horas);
    void saldoAnual(long emp, int anio, int tipo, double ant, double act, double dis, double can);
    // ANTERIOR, ACTUAL, DISFRUTADA, CANCELADA, SALDO of a row; empty when missing.
    QList<double> fila(long emp, int anio, int tipo);
    void usarTec(bool on, const QString& horas = QStringLiteral("40"));
};

} // namespace kvtest
