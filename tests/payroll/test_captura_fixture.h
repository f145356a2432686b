#pragma once
// Shared fixture of the pre-payroll capture tests: a company database with the engine's and
// payroll's tables, employees, and workbooks written cell by cell.
#include "common/TestDb.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/XlsxWriter.h"
#include "engine/RegistroEngine.h"
#include "payroll/RegistroPayroll.h"
#include "personnel/RegistroPersonnel.h"

#include <QTemporaryDir>
#include <QVariant>

namespace kvtest {

// Cells of one sheet: {row, column, value}.
struct CeldaPrueba {
    int fila, columna;
    QVariant valor;
};
struct HojaPrueba {
    QString nombre;
    QList<CeldaPrueba> celdas;
};

inline QString libroPrueba(const QString& archivo, const QList<HojaPrueba>& hojas)
{
    XlsxWriter w(archivo);
    for (const HojaPrueba& h : hojas) {
        w.addSheet(h.nombre);
        for (const CeldaPrueba& c : h.celdas) w.setCell(c.fila, c.columna, c.valor);
    }
    EXPECT_TRUE(w.save()) << w.error().toStdString();
    return archivo;
}

class CapturaTest : public DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
        // the catalogues payroll's windows look up that personnel declares (the concepts)
        kv::personnel::registrar(r);
        kv::payroll::registrar(r);
    }
    void exec(const QString& sql, const QVariantList& params = {})
    {
        ASSERT_GE(cnn().execute(sql, params), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
    }
    long contar(const QString& sql, const QVariantList& params = {}) { return long(cnn().scalar(sql, params).toLongLong()); }
    void empleado(long ntrab, const QString& rfc = QString(), int nomina = 1)
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NCCTO, NDEP, NVIGENTE, NNOMI, NRFC) VALUES (?,?,1,1,1,?,?)"),
             {qlonglong(ntrab), QStringLiteral("PEREZ/LOPEZ/JUAN%1").arg(ntrab), nomina, rfc});
    }
    // A database rule that refuses an insert into tabla when condicion (on NEW) holds, with texto
    // for its words; quitaRechazo() drops it.
    void rechazo(const QString& tabla, const QString& condicion, const QString& texto)
    {
        if (db().engine() == Engine::Sqlite) {
            exec(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON [%1] WHEN %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                     .arg(tabla, condicion, texto));
        } else {
            exec(QStringLiteral("CREATE OR REPLACE FUNCTION rechazo() RETURNS trigger AS $$ BEGIN IF %1 THEN RAISE EXCEPTION '%2'; END IF; "
                                "RETURN NEW; END $$ LANGUAGE plpgsql")
                     .arg(condicion, texto));
            exec(cnn().translate(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON [%1] FOR EACH ROW EXECUTE FUNCTION rechazo()").arg(tabla)));
        }
    }
    void quitaRechazo(const QString& tabla)
    {
        exec(db().engine() == Engine::Sqlite ? QStringLiteral("DROP TRIGGER rechazo")
                                             : cnn().translate(QStringLiteral("DROP TRIGGER rechazo ON [%1]").arg(tabla)));
    }
    QTemporaryDir dir;
};

} // namespace kvtest
