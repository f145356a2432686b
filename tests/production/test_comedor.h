#pragma once
// Fixture of the canteen: a company with the canteen's tables, the users with rights of the test
// database (user 1 signed in), and helpers that write catalogues and sales.
#include "common/TestDb.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace kvtest {

class ComedorTest : public DbTest {
protected:
    void registerSchema() override;
    void SetUp() override;
    void TearDown() override;
    void exec(const QString& sql, const QVariantList& params = {});
    QString escalar(const QString& sql, const QVariantList& params = {});
    // An active employee of payroll 1, cost centre 1, department 1; extra columns override.
    void empleado(long ntrab, const QString& nombre, const QVariantMap& extra = {});
    void concesionario(int clave, const QString& nombre, const QString& usuarios, bool activo = true,
                       const QString& impresora = QString());
    void platillo(int con, long codigo, const QString& desc, double precio, const QString& subsidios = QString(),
                  bool activo = true);
    void subsidio(long clave, const QString& tipo, double valor, int maximo, const QString& nominas);
    void limite(long nomina, double limite);
    void dobleTurno(int con, const QDate& fecha, long empleado, int aplicado = 0);
    // The desk's clock stops at t.
    void reloj(const QDateTime& t);
    QString dirTemporal() const;

private:
    QString m_dir;
};

} // namespace kvtest
