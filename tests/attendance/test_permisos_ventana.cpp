// The permits window: an employee's entries in their grids, the typing checks as the grids raise
// them, a save through the record bar and a confirmed delete.
#include "attendance/PRO_CAPPER.h"
#include "attendance/SchemaAttendance.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"

#include <QApplication>
#include <QTest>

namespace {
const QDate kVentanaDia(2024, 7, 1);
}

class PermisosVentana : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
        kv::schema::registerAttendance(r.tablas());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        kvtest::usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        Permisos::registraCoberturas();
        for (int n : {4, 7})
            exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NCCTO, NDEP, NVIGENTE, NNOMI) VALUES (%1, "
                                "'RUIZ/SOTO/ANA', 1, 2, %2, 1)")
                     .arg(n)
                     .arg(n == 4 ? 0 : 1));
        exec(QStringLiteral("INSERT INTO [REGISTRO PERMISOS] (REG_EMPCVE, REG_FECHA, REG_TIPOMOVTO, REG_Dias) VALUES (4, %1, 1, 3)")
                 .arg(Sql::sqlDate(kVentanaDia)));
    }
    void TearDown() override
    {
        Insta::swEmpresa = 0;
        Usuario().USUARIO_CLOSE();
        NewModule::shared().gCnn = nullptr;
        DbTest::TearDown();
    }
    void exec(const QString& sql) { ASSERT_GE(cnn().execute(sql), 0) << sql.toStdString() << cnn().lastError().description.toStdString(); }
    long contar(const QString& sql) { return long(cnn().scalar(sql).toLongLong()); }
    // The window shown and active, as a clerk finds it, on the first employee.
    static void enPantalla(PRO_CAPPER& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_EQ(w.empleado(), 4);
    }
    // What the grid does when the user commits a typed cell (an invalid value: an emptied one).
    static void teclea(nGrid* g, long row, long col, const QVariant& v, bool* cancelado = nullptr)
    {
        QVariant valor = v;
        bool cancel = false;
        emit g->CellValidate(valor, row, col, cancel);
        if (cancelado) *cancelado = cancel;
        if (cancel || !v.isValid()) return; // an empty date cancels the edit itself
        g->setTextMatrix(row, col, valor);
        g->setCellModificado(row, col, true);
        emit g->CellModificadoEvent(row, col);
    }
};

TEST_P(PermisosVentana, OpensOnTheFirstEmployeeWithItsEntries)
{
    PRO_CAPPER w;
    EXPECT_EQ(w.empleado(), 4);
    EXPECT_EQ(w.nLabel3->Caption(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_TRUE(w.lbVigente->isVisibleTo(&w)); // inactive
    EXPECT_TRUE(w.lblCtos->Caption().startsWith(QStringLiteral("CCtos. 1 PLANTA")));
    EXPECT_TRUE(w.lblDepto->Caption().startsWith(QStringLiteral("Depto. 2 B")));
    ASSERT_EQ(w.nGrid2->Rows(), 2); // the entry and a free row
    EXPECT_EQ(w.nGrid2->FormatText(1, PRO_CAPPER::ColFin), QStringLiteral("03/07/2024"));
    EXPECT_EQ(w.nGrid1->Rows(), 1);
    EXPECT_EQ(w.nGrid3->Rows(), 1);
    // A stored entry keeps its date; a new row takes one.
    long row = 1, col = PRO_CAPPER::ColInicio;
    bool cancel = false;
    emit w.nGrid2->CellEditBegin(row, col, cancel);
    EXPECT_TRUE(cancel);
    row = 2;
    cancel = false;
    emit w.nGrid2->CellEditBegin(row, col, cancel);
    EXPECT_FALSE(cancel);
    // Partial absences only in edition 34.
    EXPECT_FALSE(w.nFrame9->isVisibleTo(&w));
    Insta::swEmpresa = PRO_CAPPER::kEdicionParciales;
    PRO_CAPPER w34;
    EXPECT_TRUE(w34.nFrame9->isVisibleTo(&w34));
    for (nGrid* g : {w34.nGrid1, w34.nGrid2, w34.nGrid3})
        EXPECT_FALSE(w34.nFrame9->geometry().intersects(g->geometry())) << g->objectName().toStdString();
    EXPECT_FALSE(w34.nFrame9->geometry().intersects(w34.nListado->geometry()));
}

TEST_P(PermisosVentana, TypedEntryIsCheckedSavedAndDeleted)
{
    PRO_CAPPER w;
    ASSERT_EQ(w.empleado(), 4);
    bool cancel = false;
    // The same date as the stored permit is refused with the window's title.
    teclea(w.nGrid2, 2, PRO_CAPPER::ColInicio, kVentanaDia, &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No puede capturar dos veces la misma fecha.")});
    EXPECT_EQ(boxes().titles(), QStringList{QStringLiteral("Captura de permisos")});
    boxes().clear();

    // A permit with pay after it: the end date follows the days.
    w.nGrid3->setRows(1);
    teclea(w.nGrid3, 1, PRO_CAPPER::ColInicio, kVentanaDia.addDays(5), &cancel);
    ASSERT_FALSE(cancel);
    teclea(w.nGrid3, 1, PRO_CAPPER::ColDias, 2, &cancel);
    ASSERT_FALSE(cancel);
    EXPECT_EQ(w.nGrid3->FormatText(1, PRO_CAPPER::ColFin), QStringLiteral("07/07/2024"));
    EXPECT_TRUE(w.nBarra1->Modificado());
    ASSERT_TRUE(w.Grabar());
    EXPECT_FALSE(w.nBarra1->Modificado());
    EXPECT_EQ(contar("SELECT REG_Dias FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = 4 AND REG_TIPOMOVTO = 2"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 4 AND Aud_TipoMov IN (87, 88)"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 14 AND INFO4 = 4"), 2);
    EXPECT_EQ(w.nGrid3->TextMatrix(1, PRO_CAPPER::ColCambio).toInt(), 0);
    // Saving again without a change writes no second audit pair.
    ASSERT_TRUE(w.Grabar());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 4"), 2);

    // The capture label of a permit without pay names who captured it.
    teclea(w.nGrid2, 2, PRO_CAPPER::ColInicio, kVentanaDia.addDays(20));
    teclea(w.nGrid2, 2, PRO_CAPPER::ColDias, 1);
    ASSERT_TRUE(w.Grabar());
    long fila = 2;
    emit w.nGrid2->Click(fila);
    EXPECT_TRUE(w.lblAuditoria->Caption().startsWith(QStringLiteral("Capturado el "))) << w.lblAuditoria->Caption().toStdString();
    EXPECT_TRUE(w.lblAuditoria->Caption().endsWith(QStringLiteral(" Por: ADMIN")));
    fila = 1;
    emit w.nGrid2->Click(fila);
    EXPECT_TRUE(w.lblAuditoria->Caption().isEmpty());

    // Delete: Cancel keeps it, OK removes it and its marks.
    long row = 1;
    cancel = false;
    boxes().queue(kv::vbCancel);
    emit w.nGrid3->Delete(row, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("¿Borrar Registro?"));
    EXPECT_EQ(boxes().titles().last(), QStringLiteral("Borrar"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO PERMISOS] WHERE REG_TIPOMOVTO = 2"), 1);
    cancel = false;
    boxes().queue(kv::vbOK);
    emit w.nGrid3->Delete(row, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO PERMISOS] WHERE REG_TIPOMOVTO = 2"), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 4 AND Reg_esPer = 1 AND REG_FCH >= %1 "
                                    "AND REG_FCH <= %2")
                         .arg(Sql::sqlDate(kVentanaDia.addDays(5)), Sql::sqlDate(kVentanaDia.addDays(6)))),
              0);
}

TEST_P(PermisosVentana, AnEmptyDateEndsTheCaptureAndSavesWhatChanged)
{
    PRO_CAPPER w;
    ASSERT_EQ(w.empleado(), 4);
    w.nGrid1->setRows(2);
    teclea(w.nGrid1, 1, PRO_CAPPER::ColInicio, kVentanaDia.addDays(10));
    teclea(w.nGrid1, 1, PRO_CAPPER::ColDias, 1);
    ASSERT_TRUE(w.nBarra1->Modificado());
    bool cancel = true;
    teclea(w.nGrid1, 2, PRO_CAPPER::ColInicio, QVariant(), &cancel);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(w.nBarra1->Modificado());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = 4 AND REG_TIPOMOVTO = 3"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 4 AND Aud_TipoMov IN (89, 90)"), 2);
    // Nothing changed since: leaving again saves nothing more.
    teclea(w.nGrid1, 2, PRO_CAPPER::ColInicio, QVariant());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 14 AND INFO4 = 4"), 2);
}

TEST_P(PermisosVentana, ActiveOnlyNavigationIsKeptPerUserAndTheLastEmployeeOnClose)
{
    {
        PRO_CAPPER w;
        ASSERT_EQ(w.empleado(), 4);
        EXPECT_FALSE(w.nCheck2->Value());
        w.nCheck2->setValue(true);
        w.nCheck2_Click();
        EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), 1).trimmed(), QStringLiteral("1"));
        EXPECT_TRUE(w.ntxtEmpCve->FiltroUsuario().contains(QStringLiteral("nvigente")));
        EXPECT_EQ(w.empleado(), 7); // 4 is inactive
        w.close();
    }
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPPER"), 0).trimmed(), QStringLiteral("7"));
    PRO_CAPPER w;
    EXPECT_TRUE(w.nCheck2->Value());
    EXPECT_EQ(w.empleado(), 7);
}

// A new row typed by keys with its date and no days, saved by the bar's "Grabar" with the date
// still open or the days box reached and left empty: the save is refused by name and nothing is
// stored; the days typed after it are kept with the date.
TEST_P(PermisosVentana, ARowWithoutDaysIsRefusedByNameNotDropped)
{
    kvtest::CierraModales cierra;
    for (const bool alDias : {false, true}) {
        SCOPED_TRACE(alDias ? "days reached" : "date open");
        exec(QStringLiteral("DELETE FROM [REGISTRO PERMISOS] WHERE REG_FECHA <> %1").arg(Sql::sqlDate(kVentanaDia)));
        boxes().clear();
        PRO_CAPPER w;
        ASSERT_NO_FATAL_FAILURE(enPantalla(w));
        nGrid* g = w.nGrid2;
        ASSERT_TRUE(kvtest::abreRenglon(g, 2));
        ASSERT_EQ(kvtest::columnaEditada(g), PRO_CAPPER::ColInicio);
        QTest::keyClicks(kvtest::foco(), QStringLiteral("15072024"));
        if (alDias) {
            QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
            ASSERT_EQ(kvtest::columnaEditada(g), PRO_CAPPER::ColDias);
        }
        QTest::mouseClick(w.nBarra1, Qt::LeftButton, {}, w.nBarra1->buttonRect(10).center());
        QApplication::processEvents();
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Falta capturar los días del 15/07/2024 en PERMISOS SIN GOCE.")});
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO PERMISOS]"), 1);
        EXPECT_TRUE(w.nBarra1->Modificado());
        EXPECT_EQ(g->FormatText(2, PRO_CAPPER::ColInicio), QStringLiteral("15/07/2024")) << "the row stays as typed";

        // the days typed, the row is stored
        if (!g->isRowEdit()) {
            ASSERT_TRUE(kvtest::abreRenglon(g, 2));
        }
        for (int i = 0; i < 3 && kvtest::columnaEditada(g) != PRO_CAPPER::ColDias; ++i) QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        ASSERT_EQ(kvtest::columnaEditada(g), PRO_CAPPER::ColDias);
        QTest::keyClicks(kvtest::foco(), QStringLiteral("2"));
        QTest::mouseClick(w.nBarra1, Qt::LeftButton, {}, w.nBarra1->buttonRect(10).center());
        QApplication::processEvents();
        EXPECT_EQ(contar(QStringLiteral("SELECT REG_Dias FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = 4 AND REG_TIPOMOVTO = 1 AND "
                                        "REG_FECHA = %1").arg(Sql::sqlDate(QDate(2024, 7, 15)))),
                  2)
            << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(w.nBarra1->Modificado());
    }
}

// A stored row reached by the arrows and opened by Enter (no "Cambio" first): its days are typed
// and left with Tab, and where Tab takes the clerk next a new permit is typed, saved by "Grabar"
// with its days still open. Both are stored; nothing typed is dropped.
TEST_P(PermisosVentana, EnterOnAStoredRowTypesItsDaysAndTheRowAfterIt)
{
    kvtest::CierraModales cierra;
    PRO_CAPPER w;
    ASSERT_NO_FATAL_FAILURE(enPantalla(w));
    nGrid* g = w.nGrid2;
    ASSERT_TRUE(kvtest::abreRenglon(g, 1));
    EXPECT_EQ(g->Row(), 1);
    ASSERT_EQ(kvtest::columnaEditada(g), PRO_CAPPER::ColDias) << "a stored row keeps its date";
    QTest::keyClicks(kvtest::foco(), QStringLiteral("5"));
    QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
    EXPECT_EQ(g->TextMatrix(1, PRO_CAPPER::ColDias).toInt(), 5);
    // Tab goes on to the free row beneath, at its date
    ASSERT_TRUE(g->isRowEdit());
    EXPECT_EQ(g->Row(), 2);
    ASSERT_EQ(kvtest::columnaEditada(g), PRO_CAPPER::ColInicio);
    QTest::keyClicks(kvtest::foco(), QStringLiteral("20072024"));
    QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
    ASSERT_EQ(kvtest::columnaEditada(g), PRO_CAPPER::ColDias);
    QTest::keyClicks(kvtest::foco(), QStringLiteral("2"));
    QTest::mouseClick(w.nBarra1, Qt::LeftButton, {}, w.nBarra1->buttonRect(10).center());
    QApplication::processEvents();
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_Dias FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = 4 AND REG_TIPOMOVTO = 1 AND REG_FECHA = %1")
                         .arg(Sql::sqlDate(kVentanaDia))),
              5);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_Dias FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = 4 AND REG_TIPOMOVTO = 1 AND REG_FECHA = %1")
                         .arg(Sql::sqlDate(QDate(2024, 7, 20)))),
              2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO PERMISOS]"), 2);
    EXPECT_FALSE(w.nBarra1->Modificado());
    // what the clerk sees after the save: both rows and a free one
    EXPECT_EQ(g->FormatText(1, PRO_CAPPER::ColFin), QStringLiteral("05/07/2024"));
    EXPECT_EQ(g->FormatText(2, PRO_CAPPER::ColFin), QStringLiteral("21/07/2024"));
}

KV_DB_TEST_SUITE(PermisosVentana);
