#pragma once
// Shared fixture of the pre-payroll capture tests: a company database with the engine's and
// payroll's tables, employees, and workbooks written cell by cell.
#include "common/TestDb.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/XlsxWriter.h"
#include "engine/RegistroEngine.h"
#include "payroll/RegistroPayroll.h"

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
    QTemporaryDir dir;
};

} // namespace kvtest
