#pragma once
// The database fixture report tests can derive from: every schema a report reads, the users with
// rights of the test database with user 1 (no restriction) signed in, previews that show nothing,
// and helpers that write employees and company settings.
#include "common/TestDb.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace kvtest {

class ReporteDbTest : public DbTest {
protected:
    void registerSchema() override;
    void SetUp() override;
    void TearDown() override;
    void exec(const QString& sql, const QVariantList& params = {});
    // An active employee of payroll type 1, cost centre 1, department 1 and shift 1 with the
    // given name; extra columns override those (column -> value).
    void empleado(long ntrab, const QString& nombre, const QVariantMap& extra = {});
    // One row of a table, column -> value.
    void insertar(const QString& tabla, const QVariantMap& v);
    // A company setting (replaced when there).
    void ajuste(const QString& id, const QString& valor);
};

} // namespace kvtest
