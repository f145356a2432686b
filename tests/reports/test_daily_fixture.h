#pragma once
// The database fixture of the daily reports: every schema their runs read, the account format
// "99 99", shift 1 from 08:00 to 17:00 with a 10-minute tolerance, helpers that write employees,
// day rows and incidences, and the printed lines read back.
#include "common/PdfText.h"
#include "common/QtPrinters.h"
#include "common/Reportes.h"
#include "common/TestDb.h"

#include "attendance/SchemaAttendance.h"
#include "controls/nConnection.h"
#include "core/Insta.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "personnel/SchemaPersonnel.h"
#include "production/SchemaProduction.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace kvtest {

class DiariosTest : public DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
        kv::schema::registerPersonnel(kv::schema::catalogue());
        kv::schema::registerAttendance(kv::schema::catalogue());
        kv::schema::registerPayroll(kv::schema::catalogue());
        kv::schema::registerProduction(kv::schema::catalogue());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sPrinter::setPreviewHandler([](sPrinter&) {});
        ConfigEmpresa().CCDP_FMTO = QStringLiteral("99 99");
        cParametrosMotor::olvidar();
        turno(1, QStringLiteral("0800|1700||"), 10);
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES "
                            "('01', 1, 'PLANTA'), ('01 01', 2, 'PRODUCCION'), ('01 02', 2, 'ALMACEN'), "
                            "('02', 1, 'OFICINAS'), ('02 01', 2, 'VENTAS')"));
    }
    void TearDown() override
    {
        sPrinter::setPreviewHandler({});
        Usuario().USUARIO_CLOSE();
        ConfigEmpresa().TIPOPERMISOS = 0;
        Insta::swEmpresa = 0;
        cParametrosMotor::olvidar();
        DbTest::TearDown();
    }
    void exec(const QString& sql, const QVariantList& p = {})
    {
        ASSERT_GE(cnn().execute(sql, p), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
    }
    // A shift with the same times every weekday ("0800|1700||").
    void turno(int clave, const QString& horario, int tolerancia)
    {
        QString dias;
        for (int i = 0; i < 7; ++i) dias += QStringLiteral(",'") + horario + QLatin1Char('\'');
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (%1,'T%1',%2").arg(clave).arg(tolerancia) + dias + QLatin1Char(')'));
    }
    // An active employee of payroll 1, cost centre 1, department 1 and shift 1; extra columns
    // override those.
    void empleado(long ntrab, const QString& nombre, const QVariantMap& extra = {})
    {
        QVariantMap v{{QStringLiteral("NTRAB"), qlonglong(ntrab)}, {QStringLiteral("NNOM"), nombre},
                      {QStringLiteral("NVIGENTE"), 1},             {QStringLiteral("NNOMI"), 1},
                      {QStringLiteral("NCCTO"), 1},                {QStringLiteral("NDEP"), 1},
                      {QStringLiteral("NTURNO"), 1},               {QStringLiteral("NNOVALIDAR"), 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        insertar(QStringLiteral("CATALOGO EMPLEADOS"), v);
    }
    // One row of a table, column -> value.
    void insertar(const QString& tabla, const QVariantMap& v)
    {
        QStringList cols, marks;
        QVariantList vals;
        for (auto it = v.begin(); it != v.end(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            vals << it.value();
        }
        exec(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(tabla, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))), vals);
    }
    // A day row with its punches as HHMM (0 none), stored with status 1; extra columns override.
    void dia(long ntrab, const QDate& d, int e1, int s1 = 0, int e2 = 0, int s2 = 0, const QVariantMap& extra = {})
    {
        const auto guardada = [](int hhmm) { return hhmm > 0 ? hhmm * 10 + 1 : 0; };
        QVariantMap v{{QStringLiteral("REG_FCH"), Sql::fechaParam(d)}, {QStringLiteral("REG_EMPCVE"), qlonglong(ntrab)},
                      {QStringLiteral("REG_TURNO"), 1},                {QStringLiteral("REG_CCTO"), 1},
                      {QStringLiteral("REG_DEPTO"), 1},                {QStringLiteral("REG_ENTRADA1"), guardada(e1)},
                      {QStringLiteral("REG_SALIDA1"), guardada(s1)},   {QStringLiteral("REG_ENTRADA2"), guardada(e2)},
                      {QStringLiteral("REG_SALIDA2"), guardada(s2)}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        insertar(QStringLiteral("REGISTRO MOVIMIENTOS"), v);
    }
    // The lines of every page as the printer holds them.
    static QStringList lineas()
    {
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        return l;
    }
    // The printed lines holding the text, simplified.
    static QStringList con(const QString& texto)
    {
        QStringList r;
        for (const QString& l : lineas())
            if (l.contains(texto)) r << l.simplified();
        return r;
    }
    // The document as PDF text, kept in the tests' report folder.
    QString pdf(const QString& nombre)
    {
        const QString file = guardarReporte(m_dir, nombre + QStringLiteral(".pdf"));
        EXPECT_FALSE(file.isEmpty());
        return pdfText(file);
    }
    QTemporaryDir m_dir;
};

// The absence reports' fixture: rest days from the employee's own days, incidence concepts 1 (a
// full-day permit, kind 4) and 2 (a partial one, kind 1), employees hired in 2020.
class AusenciasTest : public DiariosTest {
protected:
    void SetUp() override
    {
        DiariosTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ConfigEmpresa().TURNO_POR = QStringLiteral("E");
        cParametrosMotor::olvidar();
        exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (1, 'PERMISO CON GOCE', 4), "
                            "(2, 'PERMISO PARCIAL', 1)"));
    }
    void TearDown() override
    {
        ConfigEmpresa().TURNO_POR = QString();
        DiariosTest::TearDown();
    }
    static QString alta2020() { return QStringLiteral("A010120") + QString(17, QLatin1Char(' ')); }
    // "EMPLEADO n X", employed since 2020 in both histories, resting on Saturday and Sunday.
    void trabajador(long n, const QVariantMap& extra = {})
    {
        QVariantMap v{{QStringLiteral("NIMSS_MOVTOS"), alta2020()},
                      {QStringLiteral("MOVTOS"), QStringLiteral("A010120")},
                      {QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNSS")}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        empleado(n, QStringLiteral("EMPLEADO/%1/X").arg(n), v);
    }
    void incidencia(long n, const QDate& d, int clave, int hIni = 0, int hFin = 0)
    {
        insertar(QStringLiteral("REGISTRO INCIDENCIAS"), {{QStringLiteral("Inc_EmpCve"), qlonglong(n)},
                                                          {QStringLiteral("Inc_Fecha"), Sql::fechaParam(d)},
                                                          {QStringLiteral("Inc_ConCve"), clave},
                                                          {QStringLiteral("Inc_HInicio"), hIni},
                                                          {QStringLiteral("Inc_HFin"), hFin}});
    }
};

} // namespace kvtest
