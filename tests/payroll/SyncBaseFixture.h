#pragma once
// Fixture of the payroll synchronisation tests: a company database with every table up to the
// payroll area's, and an outside database of the same engine (an SQLite file on the SQLite run,
// a PostgreSQL database of its own on the PostgreSQL run) standing for the payroll company's or
// the outside absence system's database.
#include "attendance/RegistroAttendance.h"
#include "common/BaseExterna.h"
#include "common/TestDb.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/tConfigEmpresa.h"
#include "engine/RegistroEngine.h"
#include "payroll/RegistroPayroll.h"
#include "personnel/RegistroPersonnel.h"

#include <QTemporaryDir>

namespace kvtest {

class SyncBaseTest : public DbTest {
protected:
    void registerSchema() override
    {
        kv::Registro r;
        kv::core::registrar(r);
        kv::engine::registrar(r);
        kv::personnel::registrar(r);
        kv::attendance::registrar(r);
        kv::payroll::registrar(r);
    }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const bool ok = GetParam() == Engine::Sqlite ? base.crearSqlite(m_dir.filePath(QStringLiteral("externa.db"))) : base.crearPostgres();
        ASSERT_TRUE(ok) << base.error().toStdString();
    }
    void TearDown() override
    {
        ConfigEmpresa().Leer(true);
        DbTest::TearDown();
    }
    // A statement on the outside database and on the company database.
    void externa(const QString& sql, const QVariantList& p = {}) { ASSERT_GE(base.c.execute(sql, p), 0) << base.error().toStdString(); }
    void empresa(const QString& sql, const QVariantList& p = {})
    {
        ASSERT_GE(cnn().execute(sql, p), 0) << sql.toStdString() << " " << cnn().lastError().description.toStdString();
    }
    void ajuste(const QString& id, const QString& valor)
    {
        empresa(QStringLiteral("DELETE FROM [Configuracion de Empresa] WHERE ID = ?"), {id});
        empresa(QStringLiteral("INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES (?, ?)"), {id, valor});
        ConfigEmpresa().Leer(true);
    }
    long contar(const QString& sql, const QVariantList& p = {}) { return cnn().scalar(sql, p).toLongLong(); }

    QTemporaryDir m_dir;
    BaseExterna base;
};

} // namespace kvtest
