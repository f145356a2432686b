// The programming window and its report show an employee's own stored programming even when the
// employee has a rotation: the rotation's calendar is not what the engine places punches with.
#include "test_shift_fixture.h"

#include "common/PdfText.h"
#include "common/Reportes.h"
#include "controls/NewModule.h"
#include "core/MsgBox.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "engine/ReporteRoles.h"
#include "engine/SchemaEngine.h"
#include "engine/VAR_GENROLESEMP.h"

#include <QTemporaryDir>
#include <memory>

class ProgramRotationKey : public ShiftsDbTest {
protected:
    void registerSchema() override
    {
        ShiftsDbTest::registerSchema();
        kv::schema::registerEngine(kv::schema::catalogue());
    }
    void SetUp() override
    {
        ShiftsDbTest::SetUp();
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        NewModule::AddCatalogo(QStringLiteral("EMPLEADOS,CATALOGO EMPLEADOS,|NTRAB,9|NNOM,50"));
        NewModule::AddCatalogo(QStringLiteral("TURNOS,CATALOGO TURNOS,|Clave,3|Nombre,50"));
        m_anio = ConfigEmpresa().IP_ANIO;
        m_por = ConfigEmpresa().TURNO_POR;
        ConfigEmpresa().IP_ANIO = 2024;
        ConfigEmpresa().TURNO_POR = QStringLiteral("E");
        // Employee 10 follows rotation 5, whose calendar rests from Monday 1 to Wednesday 3 January;
        // his own programming rests on weekends.
        addEmployee(10, 5);
        cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDESCVARIABLE = 1, NDIASDESC = 'NNNNNNN' WHERE NTRAB = 10"));
        for (int d : {1, 2, 3})
            cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc) "
                                         "VALUES (5, ?, 0, ?)"),
                          {D(2024, 1, d).startOfDay(), 1});
        addMov(10, D(2024, 1, 1), QStringLiteral("NNNNNSS"));
    }
    void TearDown() override
    {
        w.reset();
        ConfigEmpresa().IP_ANIO = m_anio;
        ConfigEmpresa().TURNO_POR = m_por;
        NewModule::shared().gCnn = nullptr;
        NewModule::shared().gCatalogos.clear();
        ShiftsDbTest::TearDown();
    }
    QString dias(long e, const QDate& a, const QDate& b)
    {
        QString s;
        for (QDate d = a; d <= b; d = d.addDays(1)) s += w->celda(e, d) == QLatin1String("D") ? QLatin1Char('D') : QLatin1Char('.');
        return s;
    }

    std::unique_ptr<VAR_GENROLESEMP> w;
    int m_anio = 0;
    QString m_por;
};

TEST_P(ProgramRotationKey, WindowShowsTheEmployeesOwnRowsAndItsToggles)
{
    w = std::make_unique<VAR_GENROLESEMP>();
    w->resize(1200, 800);
    w->show();
    w->leerEmpleado(10);
    ASSERT_EQ(w->filaEmpleado(10), VAR_GENROLESEMP::kFilaEmpleados);
    EXPECT_EQ(dias(10, D(2024, 1, 1), D(2024, 1, 14)), QStringLiteral(".....DD.....DD"));
    // A day toggled is shown at once: its row marks its weekday from then on, in place of the
    // weekends of the row before.
    w->fg2_DblClick(w->filaEmpleado(10), w->columna(D(2024, 1, 10)));
    EXPECT_EQ(dias(10, D(2024, 1, 1), D(2024, 1, 17)), QStringLiteral(".....DD..D......D")) << shown();
}

TEST_P(ProgramRotationKey, ReportPrintsTheEmployeesOwnRows)
{
    sPrinter::setPreviewHandler([](sPrinter&) {});
    sPrinter p;
    ASSERT_TRUE(ReporteRoles::reporte(p, D(2024, 1, 1), D(2024, 1, 7), {10}, false));
    sPrinter::setPreviewHandler({});
    QTemporaryDir dir;
    const QString pdf = kvtest::guardarReporte(dir, QStringLiteral("roles-rotacion.pdf"), p);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = kvtest::pdfText(pdf);
    const qsizetype at = text.indexOf(QStringLiteral("PEREZ LOPEZ JUAN 10"));
    ASSERT_GE(at, 0) << text.toStdString();
    // Saturday and Sunday only: two rest marks after the name, none for the rotation's three days.
    const QString fila = text.mid(at + 19).section(QLatin1Char('\n'), 0, 0);
    EXPECT_EQ(fila.count(QLatin1Char('D')), 2) << text.toStdString();
}

KV_DB_TEST_SUITE(ProgramRotationKey);
