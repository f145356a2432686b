// Incidences imported from a workbook on both engines: every day of a range (both ends), the
// day rows marked, days that already hold an incidence reported and left alone, employees not
// found listed and marked in the workbook.
#include "test_captura_fixture.h"

#include "common/Fixture.h"
#include "common/QtPrinters.h"
#include "common/Teclea.h"
#include "controls/nButton.h"
#include "controls/NewModule.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/XlsxReader.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "core/XlsReader.h"
#include "payroll/capture/UT_IMPORTANE.h"

#include <QApplication>
#include <QFile>
#include <QTest>

class CapturaIncidenciasTest : public kvtest::CapturaTest {
protected:
    void SetUp() override
    {
        kvtest::CapturaTest::SetUp();
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        kvtest::usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        sPrinter::setPreviewHandler([](sPrinter&) {});
        empleado(1);
        empleado(2);
    }
    void TearDown() override
    {
        sPrinter::setPreviewHandler({});
        Usuario().USUARIO_CLOSE();
        NewModule::shared().gCnn = nullptr;
        kvtest::CapturaTest::TearDown();
    }
    static QDate d(int dia) { return QDate(2026, 3, dia); }
    QStringList incidencias()
    {
        QStringList out;
        nRecordset rs = cnn().open("SELECT INC_EMPCVE, INC_FECHA, INC_CONCVE, INC_VALOR, INC_COMENTARIO, INC_DOCTO FROM [REGISTRO INCIDENCIAS] "
                                   "ORDER BY INC_EMPCVE, INC_FECHA");
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{rs.text("INC_EMPCVE"), rs.toDate("INC_FECHA").toString("dd"), rs.text("INC_CONCVE"), rs.text("INC_VALOR"),
                               rs.text("INC_COMENTARIO"), rs.text("INC_DOCTO")}
                       .join('/');
        return out;
    }
};

TEST_P(CapturaIncidenciasTest, RangesBothEndsDayRowsAndDaysAlreadyTaken)
{
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_REG, INC_CONCVE) VALUES (2, ?, 1, 9)", {d(4)});
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1) VALUES (?, 1, 3, 8001)", {d(2)});
    const QString archivo = kvtest::libroPrueba(dir.filePath("inc.xlsx"), {
        {"Incidencias", {
            {1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMP"}, {1, 3, "CON5U"}, {1, 4, "INI5"}, {1, 5, "FIN5"}, {1, 6, "COM5"},
            {1, 7, "OFI5"}, {1, 8, "CON6"}, {1, 9, "FEC6"}, {1, 10, "INS"},
            {2, 2, 1}, {2, 3, 1.234}, {2, 4, d(2)}, {2, 5, d(4)}, {2, 6, " permiso "}, {2, 7, "OF-1"},
            // start equals end: one day; an amount alone writes its incidence with no units, and the
            // amount, which incidences do not keep, is named
            {3, 2, 2}, {3, 3, 1}, {3, 4, d(4)}, {3, 5, d(4)}, {3, 8, 50}, {3, 9, d(6)},
            {4, 2, 99}, {4, 3, 1}, {4, 4, d(2)},
        }},
    });
    UT_IMPORTANE w;
    // The stage lines show once the import writes them, never as empty bars.
    for (const nLabel* l : w.Label2) EXPECT_TRUE(l->isHidden());
    w.RtxtBox1->setText(archivo);
    w.nCheck3->setValue(true);
    w.IMPORTAR();
    EXPECT_EQ(boxes().prompts().last(), "Importación terminada.\nLa columna CON6 es un importe y esta ventana guarda unidades: sus "
                                        "valores no se importaron.");
    EXPECT_FALSE(w.Label2[2]->isHidden());
    EXPECT_EQ(incidencias(), (QStringList{"1/02/5/1.23/permiso/OF-1", "1/03/5/1.23/permiso/OF-1", "1/04/5/1.23/permiso/OF-1",
                                          "2/04/9/0//", "2/06/6/0//"}));
    EXPECT_EQ(w.ocupados, QStringList{"El empleado 2 tiene incidencia de día el " + QLocale().toString(d(4), QLocale::ShortFormat)});
    EXPECT_EQ(w.noExistentes, QStringList{"       99 - No existe"});
    // The printed list: its title, the header line, the entry and the total of entries.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    w.imprimirNoExistentes();
    sPrinter::setPreviewHandler({});
    QStringList lineas;
    for (int i = 0; i < kv::printer().Paginas(); ++i) lineas << kv::printer().TextoPagina(i);
    const QString impreso = lineas.join(QLatin1Char('\n'));
    for (const char* t : {"Empleados sin importar. No existen en el catálogo de empleados", " Empleado   Nombre", "       99 - No existe",
                          "Total de registros:1"})
        EXPECT_TRUE(impreso.contains(QString::fromUtf8(t))) << t << "\n" << impreso.toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE Reg_esPEsp = 1 AND REG_EMPCVE = 1"), 3);
    EXPECT_EQ(contar("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1 AND REG_FCH = ?", {d(2)}), 8001);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE Reg_esPEsp = 1 AND REG_EMPCVE = 2 AND REG_FCH = ?", {d(6)}), 1);
    EXPECT_EQ(XlsxReader(archivo).value(4, 10).toString(), "N");
    EXPECT_EQ(RutinasAsistencia::RegisterGet("XLSIMP"), archivo);
}

// An old .xls (read only) imports like an .xlsx while no row needs an INS mark; one that would
// need a mark is refused after a trial pass, before anything is stored.
TEST_P(CapturaIncidenciasTest, OldXlsWorkbooksImportOnlyWhenNoMarkIsNeeded)
{
    const QString archivo = dir.filePath("inc.xls");
    ASSERT_TRUE(QFile::copy(kvtest::fixturePath("captura_incidencias.xls"), archivo));
    const QString negativa = "El libro de Excel tiene renglones que deben marcarse en la columna INS y el formato .xls no se "
                             "puede modificar. Guárdelo como libro .xlsx y vuelva a importarlo.";
    {
        UT_IMPORTANE w;
        w.RtxtBox1->setText(archivo);
        w.nCheck3->setValue(true);
        w.IMPORTAR();
        // The INS column is there but nothing was marked: no complaint about saving the workbook.
        EXPECT_EQ(boxes().prompts(), QStringList{"Importación terminada."});
        EXPECT_EQ(incidencias(), (QStringList{"1/02/5/1.25/permiso/OF-1", "1/03/5/1.25/permiso/OF-1", "2/04/5/1//"}));
        // Employee 3 is listed but its row, already marked by the user, needs no mark.
        EXPECT_EQ(w.noExistentes, QStringList{"        3 - No existe"});
    }
    exec("DELETE FROM [REGISTRO INCIDENCIAS]");
    exec("DELETE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 2");
    boxes().clear();
    {
        UT_IMPORTANE w;
        w.RtxtBox1->setText(archivo);
        w.nCheck3->setValue(true);
        w.IMPORTAR();
        EXPECT_EQ(boxes().prompts().value(0), negativa);
        EXPECT_EQ(w.resultado.fin, kv::payroll::ResultadoHoja::Error);
        EXPECT_TRUE(incidencias().isEmpty()); // employee 1's rows are not stored either
        EXPECT_TRUE(w.noExistentes.isEmpty()); // the trial pass lists nobody
    }
    XlsReader x(archivo);
    EXPECT_FALSE(x.value(3, 8).isValid()); // the workbook is untouched
}

// The book is read through before its first row is stored: a cell refused on its last row stores
// no row above it and is told once, without a closing message after it.
TEST_P(CapturaIncidenciasTest, ACellRefusedOnTheLastRowStoresNoRow)
{
    const QString archivo = kvtest::libroPrueba(dir.filePath("inc.xlsx"), {
        {"Incidencias", {
            {1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMP"}, {1, 3, "CON5U"}, {1, 4, "FEC5"}, {1, 5, "COM5"},
            {2, 2, 1}, {2, 3, 1}, {2, 4, d(2)}, {2, 5, "permiso"},
            {3, 2, 2}, {3, 3, 1}, {3, 4, d(3)}, {3, 5, "#N/A"},
        }},
    });
    UT_IMPORTANE w;
    w.RtxtBox1->setText(archivo);
    w.IMPORTAR();
    EXPECT_EQ(boxes().prompts().filter("La celda E3 de la hoja Incidencias debe tener un texto y tiene el error #N/A").size(), 1)
        << boxes().prompts().join('|').toStdString();
    EXPECT_FALSE(boxes().prompts().contains("Importación terminada.")) << boxes().prompts().join('|').toStdString();
    EXPECT_TRUE(incidencias().isEmpty());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE Reg_esPEsp = 1"), 0);
}

// A day the database refuses takes the whole book back, with the database's words; once the
// cause is gone the same book writes each incidence once.
TEST_P(CapturaIncidenciasTest, ARowTheDatabaseRefusesTakesTheBookBack)
{
    const QString archivo = kvtest::libroPrueba(dir.filePath("inc.xlsx"), {
        {"Incidencias", {
            {1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMP"}, {1, 3, "CON5U"}, {1, 4, "FEC5"},
            {2, 2, 1}, {2, 3, 1}, {2, 4, d(2)},
            {3, 2, 2}, {3, 3, 1}, {3, 4, d(3)},
        }},
    });
    rechazo("REGISTRO INCIDENCIAS", "NEW.INC_EMPCVE = 2", "dia cerrado");
    UT_IMPORTANE w;
    w.RtxtBox1->setText(archivo);
    w.IMPORTAR();
    ASSERT_EQ(boxes().prompts().size(), 1) << boxes().prompts().join('|').toStdString();
    EXPECT_TRUE(boxes().prompts()[0].startsWith("La base de datos no aceptó el renglón 3 de la hoja Incidencias; no se importó ningún "
                                                "registro del libro.\n"));
    EXPECT_TRUE(boxes().prompts()[0].contains("dia cerrado")) << boxes().prompts()[0].toStdString();
    EXPECT_TRUE(incidencias().isEmpty());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), 0);
    quitaRechazo("REGISTRO INCIDENCIAS");
    boxes().clear();
    w.IMPORTAR();
    EXPECT_EQ(boxes().prompts(), QStringList{"Importación terminada."});
    EXPECT_EQ(incidencias(), (QStringList{"1/02/5/1//", "2/03/5/1//"}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE Reg_esPEsp = 1"), 2);
}

// As a clerk runs it: the book's name typed and left by Tab, "Listar empleados no existentes"
// ticked by the space bar, "Iniciar" pressed by keys. The window closes and prints the days
// already taken, then the employees not found under their own title, header and total.
TEST_P(CapturaIncidenciasTest, TypedByKeysPrintsTheEmployeesNotFound)
{
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_REG, INC_CONCVE) VALUES (2, ?, 1, 9)", {d(3)});
    const QString archivo = kvtest::libroPrueba(dir.filePath("inc.xlsx"), {
        {"Incidencias", {
            {1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMP"}, {1, 3, "CON5U"}, {1, 4, "FEC5"},
            {2, 2, 1}, {2, 3, 1}, {2, 4, d(2)},
            {3, 2, 2}, {3, 3, 1}, {3, 4, d(3)},
            {4, 2, 77}, {4, 3, 1}, {4, 4, d(2)},
        }},
    });
    QStringList reportes;
    sPrinter::setPreviewHandler([&reportes](sPrinter& p) {
        QStringList l;
        for (int i = 0; i < p.Paginas(); ++i) l << p.TextoPagina(i);
        reportes << l.join('\n');
    });
    auto* w = new UT_IMPORTANE;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(kvtest::teclea(w->RtxtBox1, archivo));
    ASSERT_TRUE(kvtest::enFoco(w->nCheck3));
    QTest::keyClick(kvtest::foco(), Qt::Key_Space);
    EXPECT_TRUE(w->nCheck3->Value());
    w->Command1[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(kvtest::foco(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(boxes().prompts(), QStringList{"Importación terminada."});
    EXPECT_EQ(incidencias(), (QStringList{"1/02/5/1//", "2/03/9/0//"}));
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(reportes.size(), 2);
    EXPECT_TRUE(reportes[0].contains("El empleado 2 tiene incidencia de día el " + QLocale().toString(d(3), QLocale::ShortFormat)))
        << reportes[0].toStdString();
    for (const char* t : {"Empleados sin importar. No existen en el catálogo de empleados", " Empleado   Nombre", "       77 - No existe",
                          "Total de registros:1"})
        EXPECT_TRUE(reportes[1].contains(QString::fromUtf8(t))) << t << "\n" << reportes[1].toStdString();
    delete w;
}

KV_DB_TEST_SUITE(CapturaIncidenciasTest);
