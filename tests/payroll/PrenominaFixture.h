#pragma once
// The database fixture the pre-payroll tests derive from: every schema the run reads (each test
// may run alone), the company's week 10 of 2026 with one day shift, and a session left clean.
#include "attendance/SchemaAttendance.h"
#include "common/TestDb.h"
#include "controls/nConnection.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "personnel/SchemaPersonnel.h"
#include "production/SchemaProduction.h"

#include <QStringList>
#include <initializer_list>

namespace kvtest {

class PrenominaDbTest : public DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
        kv::schema::registerPersonnel(kv::schema::catalogue());
        kv::schema::registerAttendance(kv::schema::catalogue());
        kv::schema::registerPayroll(kv::schema::catalogue());
        // The run reads canteen consumptions and production records too.
        kv::schema::registerProduction(kv::schema::catalogue());
    }
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        cParametrosMotor::olvidar();
        DbTest::TearDown();
    }
    void exec(const QString& sql, const QVariantList& p = {})
    {
        ASSERT_GE(cnn().execute(sql, p), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
    }
    // Shift 1 "T1" from 08:00 to 17:00 every day; week 10 of 2026 of payroll type 1 from `lunes`
    // made the session's current period; the company settings given as "ID=VALUE".
    void semana10(const QDate& lunes, std::initializer_list<const char*> ajustes)
    {
        QString horario;
        for (int i = 0; i < 7; ++i) horario += QStringLiteral(",'0800|1700||'");
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (1,'T1',0") + horario + QLatin1Char(')'));
        exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) VALUES (1, 10, 'SEMANA 10', ?, ?)"),
             {Sql::fechaParam(lunes), Sql::fechaParam(lunes.addDays(6))});
        for (const char* s : ajustes) {
            const QStringList p = QString::fromLatin1(s).split(QLatin1Char('='));
            exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES (?, ?)"), {p[0], p[1]});
        }
        ConfigEmpresa().Leer(true);
        cParametrosMotor::olvidar();
        Usuario().SET_IPNO(1, 10);
        Usuario().SET_IPYEAR(1, 2026);
    }
    // A day worked from 08:00 to 17:00 on shift 1.
    void diaTrabajado(long ntrab, const QDate& d)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) "
                            "VALUES (?, ?, 1, 8001, 17001)"),
             {Sql::fechaParam(d), qlonglong(ntrab)});
    }
    // The movement history of an employee hired on 1 January 2020.
    static QString altaEnero2020() { return QStringLiteral("A010120") + QString(17, QLatin1Char(' ')); }
};

} // namespace kvtest
