#pragma once
// Fixture of the employee pickers and the listing: a company with the employee file's tables,
// the users with rights of the test database, and a helper that writes an employee.
#include "common/TestDb.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace kvtest {

// Fixture of the employee file's windows: the tables of core, engine and personnel, the users with
// rights of the test database and a session opened as `usuarioSesion()`; the company connection is
// the one the controls use.
class PersonalTest : public DbTest {
protected:
    void registerSchema() override;
    void SetUp() override;
    void TearDown() override;
    virtual int usuarioSesion() const { return 1; }
    void exec(const QString& sql, const QVariantList& params = {});
};

class SeleccionEmpleadosTest : public DbTest {
protected:
    void registerSchema() override;
    void TearDown() override;
    void exec(const QString& sql, const QVariantList& params = {});
    // An active employee of payroll type 1, cost centre 1, department 1 and shift 1 with the
    // given name; extra columns override those (column -> value).
    void empleado(long ntrab, const QString& nombre, const QVariantMap& extra = {});
    void ajuste(const QString& id, const QString& valor);
};

} // namespace kvtest
