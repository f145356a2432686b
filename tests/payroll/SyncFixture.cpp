/*
 * Adds the schemas of the other areas to the base fixture's and gives the tests short helpers that
 * work on the company connection.
 */
#include "SyncFixture.h"

#include "attendance/RegistroAttendance.h"
#include "engine/RegistroEngine.h"
#include "payroll/RegistroPayroll.h"
#include "personnel/RegistroPersonnel.h"

namespace kvtest {

void SyncTest::registerSchema()
{
    DbTest::registerSchema();
    kv::Registro r;
    kv::engine::registrar(r);
    kv::personnel::registrar(r);
    kv::attendance::registrar(r);
    kv::payroll::registrar(r);
}

void SyncTest::exec(const QString& sql)
{
    ASSERT_GE(cnn().execute(sql), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
}

QVariant SyncTest::valor(const QString& sql)
{
    return cnn().scalar(sql);
}

long SyncTest::contar(const QString& tabla)
{
    // A table name cannot be a bound parameter, so it is put into the text, in brackets.
    return long(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tabla)).toLongLong());
}

} // namespace kvtest
