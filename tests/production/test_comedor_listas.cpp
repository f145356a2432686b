// Daily limits and the second-meal list on both engines: each replacement is one transaction,
// used entries survive it, refusals and the printed list.
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/QtPrinters.h"
#include "controls/nBarra.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/sPrinter.h"
#include "production/comedor/COM_DobleTurno.h"
#include "production/comedor/COM_Limites.h"
#include "production/comedor/DobleTurnoComedor.h"
#include "production/comedor/LimitesComedor.h"
#include "test_comedor.h"

#include <QTemporaryDir>

using namespace kv::production;
using namespace kv::production::comedor;

namespace {

const QDate kDia(2026, 5, 4);

// Adds payrolls 1 to 3 to the common data. The two readers below flatten a table into one string,
// so a single comparison catches missing, extra and changed rows alike.
class ListasComedorTest : public kvtest::ComedorTest {
protected:
    void SetUp() override
    {
        ComedorTest::SetUp();
        // An assertion that fails in the base SetUp returns only from there, so both outcomes are
        // checked before more rows go in.
        if (IsSkipped() || HasFatalFailure()) return;
        for (int n : {1, 2, 3})
            exec(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM) VALUES (?, ?)"), {n, QStringLiteral("NOMINA %1").arg(n)});
    }
    // Gives payroll=limit pairs in payroll order, parted by spaces. QString::number drops trailing
    // zeros, so a stored 120.00 reads 1=120; an empty table gives an empty string.
    QString limites()
    {
        QStringList r;
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [Comedor Limites] ORDER BY LIM_Nomina"));
        for (; !rs.eof(); rs.moveNext())
            r << rs.text(QStringLiteral("LIM_Nomina")) + QLatin1Char('=') + QString::number(rs.toDouble(QStringLiteral("LIM_Limite")));
        return r.join(QLatin1Char(' '));
    }
    // Gives employee:applied pairs for one concessionaire on kDia alone, so 10:1 is a used entry
    // and 13:0 a pending one. Lists of other days or concessionaires have to be asked for
    // separately.
    QString lista(int con = 1)
    {
        QStringList r;
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [Comedor DobleTurno] WHERE DTU_Concesionario = ? AND DTU_Fecha = ? "
                                                  "ORDER BY DTU_Empleado"),
                                   {con, kDia});
        for (; !rs.eof(); rs.moveNext()) r << rs.text(QStringLiteral("DTU_Empleado")) + QLatin1Char(':') + rs.text(QStringLiteral("DTU_Aplicado"));
        return r.join(QLatin1Char(' '));
    }
};

TEST_P(ListasComedorTest, LimitesSeReemplazanEnUnaTransaccion)
{
    limite(9, 50); // a payroll no longer in the catalogue
    limite(2, 75.5);
    const QList<LimiteNomina> leidos = LeerLimites(cnn());
    // The result follows the payroll catalogue, not the stored rows: payroll 9 has a limit but is
    // left out, while 1 and 3 have none and still get an entry. Index 1 is therefore payroll 2,
    // with 75.5, and index 0 is payroll 1, with 0.
    ASSERT_EQ(leidos.size(), 3);
    EXPECT_DOUBLE_EQ(leidos[1].limite, 75.5);
    EXPECT_DOUBLE_EQ(leidos[0].limite, 0);

    // 0 removes a limit, the unknown payroll goes, negative keys are never stored
    ASSERT_TRUE(GrabarLimites(cnn(), {{1, {}, 120}, {2, {}, 0}, {3, {}, 300.25}, {-1, {}, 10}}));
    EXPECT_EQ(limites(), QStringLiteral("1=120 3=300.25"));

    // a failing insert leaves the stored limits whole
    boxes().clear();
    // Payroll 1 comes twice, which is what makes the save fail. Neither 99 nor 98 may remain
    // afterwards, not even the one that was inserted first.
    EXPECT_FALSE(GrabarLimites(cnn(), {{1, {}, 99}, {1, {}, 98}}));
    EXPECT_FALSE(boxes().prompts().isEmpty());
    EXPECT_EQ(limites(), QStringLiteral("1=120 3=300.25"));

    // the window shows them and cancels back to what is stored
    COM_Limites w;
    // Payroll 2 has no stored limit by now but keeps its row. Grid rows count from 1, so here row
    // and payroll number agree.
    ASSERT_EQ(w.nGrid1->Rows(), 3);
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(3, COM_Limites::ColLimite).toDouble(), 300.25);
    // The limit is given as typed text with a thousands separator; it has to be stored as 1250.5
    // and not cut at the comma.
    w.nGrid1->setTextMatrix(1, COM_Limites::ColLimite, QStringLiteral("1,250.50"));
    ASSERT_TRUE(w.Grabar());
    EXPECT_EQ(limites(), QStringLiteral("1=1250.5 3=300.25"));
    w.nGrid1->setTextMatrix(3, COM_Limites::ColLimite, 0);
    // The 0 was put in the grid but not saved, so going back to the table has to return 300.25.
    w.nNavigation1_Click(0);
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(3, COM_Limites::ColLimite).toDouble(), 300.25);
}

// A limit is edited in the frame over its row: the row's values come in, the stop after the
// boxes writes them back, the stop before drops them, and saving takes an open row along.
TEST_P(ListasComedorTest, LimitesSeEditanEnElMarcoDeLaRejilla)
{
    COM_Limites w;
    // Qt reports a child as visible only while its window is shown, so the check on nFrame1 below
    // depends on this call.
    w.show();
    nGrid* g = w.nGrid1;
    ASSERT_EQ(g->Rows(), 3);

    ASSERT_TRUE(g->RequestEdit(2));
    EXPECT_TRUE(w.nFrame1->isVisible());
    EXPECT_EQ(w.nEdit[COM_Limites::ColClave]->Text().toInt(), 2);
    EXPECT_EQ(w.nEdit[COM_Limites::ColNombre]->Text().toString(), QStringLiteral("NOMINA 2"));
    w.nEdit[COM_Limites::ColLimite]->setText(75.25); // two decimals kept
    w.terminarRenglon();
    EXPECT_DOUBLE_EQ(g->TextMatrix(2, COM_Limites::ColLimite).toDouble(), 75.25);
    ASSERT_TRUE(g->isRowEdit()); // the grid goes on to the next row
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(w.nEdit[COM_Limites::ColClave]->Text().toInt(), 3);
    // terminarRenglon closed row 2 and opened row 3 by itself. That edit is dropped here so that
    // row 1 can be opened next.
    w.cancelarRenglon();

    ASSERT_TRUE(g->RequestEdit(1));
    w.nEdit[COM_Limites::ColLimite]->setText(10);
    w.cancelarRenglon();
    EXPECT_FALSE(g->isRowEdit());
    // The 10 stayed in the box and did not reach the grid; row 1 has no stored limit and so still
    // reads 0.
    EXPECT_DOUBLE_EQ(g->TextMatrix(1, COM_Limites::ColLimite).toDouble(), 0);

    ASSERT_TRUE(g->RequestEdit(3));
    w.nEdit[COM_Limites::ColLimite]->setText(40);
    // No terminarRenglon comes first: the 40 is still only in the box, and the save has to bring
    // it into row 3 before it writes.
    w.nNavigation1_Click(NavSave);
    EXPECT_FALSE(g->isRowEdit());
    // The 75.25 was only in the grid until this save. Payroll 1 is missing because a limit of 0 is
    // not stored.
    EXPECT_EQ(limites(), QStringLiteral("2=75.25 3=40"));
}

TEST_P(ListasComedorTest, SegundaComidaConservaLasUsadasYRechazaEmpleados)
{
    empleado(10, QStringLiteral("RUIZ/PAZ ANA"));
    empleado(11, QStringLiteral("LUNA SOL"));
    empleado(12, QStringLiteral("BAJA PEDRO"), {{QStringLiteral("NVIGENTE"), 0}});
    empleado(13, QStringLiteral("MORA LUIS"));
    concesionario(1, QStringLiteral("COCINA"), QStringLiteral("1"));
    dobleTurno(1, kDia, 10, 1);
    dobleTurno(1, kDia, 11);
    dobleTurno(2, kDia, 11); // another concessionaire's list
    // Each case is checked against a list that already holds 10 and 11: no employee, one not in
    // the catalogue, one with NVIGENTE 0, one already listed, and 13, which passes. An empty
    // message means the employee is accepted.
    const struct {
        qint64 empleado;
        const char* mensaje;
    } refusals[] = {{0, "Debe indicar el Empleado."},
                    {99, "No exite el Empleado indicado, por favor verifique."},
                    {12, "No se puede agregar a Empleados que están dados de Baja."},
                    {11, "No puede introducir más de una vez a un mismo empleado."},
                    {13, ""}};
    for (const auto& r : refusals)
        EXPECT_EQ(ValidaEmpleadoDobleTurno(cnn(), r.empleado, {10, 11}), QString::fromUtf8(r.mensaje)) << r.empleado;

    const QList<EntradaDobleTurno> l = ListaDobleTurno(cnn(), 1, kDia);
    // Three entries were stored for this day, but the one of concessionaire 2 is not counted. The
    // slash in the stored name comes out as a space.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].nombre, QStringLiteral("RUIZ PAZ ANA"));
    EXPECT_EQ(l[0].aplicado, 1);

    // 11 leaves the list, 13 joins; the used entry stays; a row the grid still shows as pending
    // but that a sale used meanwhile is left used
    exec(QStringLiteral("UPDATE [Comedor DobleTurno] SET DTU_Aplicado = 1 WHERE DTU_Concesionario = 1 AND DTU_Empleado = 10"));
    ASSERT_TRUE(GrabarDobleTurno(cnn(), 1, kDia, {{10, {}, 0}, {13, {}, 0}}));
    EXPECT_EQ(lista(), QStringLiteral("10:1 13:0"));
    // Employee 11 was removed from the list of concessionaire 1 only; the same employee and day
    // under concessionaire 2 must be untouched.
    EXPECT_EQ(lista(2), QStringLiteral("11:0"));

    // Succeeds even though a row remains: pending 13 is deleted and used 10 is kept.
    ASSERT_TRUE(BorrarDobleTurno(cnn(), 1, kDia));
    EXPECT_EQ(lista(), QStringLiteral("10:1"));

    dobleTurno(1, kDia.addDays(3), 13);
    // Steps between days that have a list, not between calendar days, so the next one after kDia
    // is three days on. Past the last list the answer is a null date, and Ultimo needs no starting
    // date.
    EXPECT_EQ(FechaDobleTurno(cnn(), 1, kDia, MueveLista::Siguiente), kDia.addDays(3));
    EXPECT_EQ(FechaDobleTurno(cnn(), 1, kDia.addDays(3), MueveLista::Siguiente), QDate());
    EXPECT_EQ(FechaDobleTurno(cnn(), 1, kDia.addDays(3), MueveLista::Anterior), kDia);
    EXPECT_EQ(FechaDobleTurno(cnn(), 2, QDate(), MueveLista::Ultimo), kDia);
}

TEST_P(ListasComedorTest, VentanaDeSegundaComidaGuardaImprimeYNoBorraUsadas)
{
    empleado(10, QStringLiteral("RUIZ/PAZ ANA"));
    empleado(13, QStringLiteral("MORA LUIS"));
    concesionario(1, QStringLiteral("COCINA"), QStringLiteral("1"));
    dobleTurno(1, kDia, 10, 1);
    std::unique_ptr<QWidget> v(COM_DobleTurno::crear());
    // crear returns a plain QWidget, so the cast is needed to reach the window's members. v keeps
    // ownership and w only points into it.
    auto* w = qobject_cast<COM_DobleTurno*>(v.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->fecha(), kDia); // the last list
    ASSERT_EQ(w->nGrid1->Rows(), 1);
    boxes().clear();
    // Yes is queued as the answer to a confirmation, so the row cannot have been kept merely
    // because the question was declined.
    boxes().queue(kv::vbYes);
    EXPECT_FALSE(w->BorraRenglon(1));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No se puede borrar porque ya le aplicaron el subsidio."));
    const long r = w->nGrid1->AddRow();
    // Employee 10 is already in row 1 and is refused; the same new row then takes 13, so a refusal
    // leaves it usable.
    EXPECT_FALSE(w->AgregaEmpleado(r, 10));
    EXPECT_TRUE(w->AgregaEmpleado(r, 13));
    boxes().clear();
    ASSERT_TRUE(w->Grabar());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Datos guardados con éxito.")});
    EXPECT_EQ(lista(), QStringLiteral("10:1 13:0"));

    w->Imprimir();
    QTemporaryDir dir;
    // Receives just a folder and a file name, so Imprimir has to have produced the report first.
    const QString pdf = kvtest::guardarReporte(dir, QStringLiteral("comedor-doble-turno.pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    const QString t = kvtest::pdfText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Concesionario: 1 - COCINA")));
    EXPECT_TRUE(t.contains(QStringLiteral("RUIZ PAZ ANA")));
    EXPECT_TRUE(t.contains(QStringLiteral("MORA LUIS")));
    EXPECT_TRUE(t.contains(QStringLiteral("segunda comida del día subsidiada")));
}

// Entries are edited in the frame over their row: a used entry is not opened, the employee is
// checked before the row takes it, the stop before drops the edit and saving takes an open row.
TEST_P(ListasComedorTest, SegundaComidaSeEditaEnElMarcoDeLaRejilla)
{
    empleado(10, QStringLiteral("RUIZ/PAZ ANA"));
    empleado(13, QStringLiteral("MORA/LUIS"));
    empleado(14, QStringLiteral("SOL LUZ"));
    concesionario(1, QStringLiteral("COCINA"), QStringLiteral("1"));
    dobleTurno(1, kDia, 10, 1);
    std::unique_ptr<QWidget> v(COM_DobleTurno::crear());
    auto* w = qobject_cast<COM_DobleTurno*>(v.get());
    ASSERT_NE(w, nullptr);
    w->show();
    nGrid* g = w->nGrid1;
    EXPECT_FALSE(g->RequestEdit(1)); // used by a sale
    EXPECT_FALSE(g->isRowEdit());

    const long r = g->AddRow();
    ASSERT_TRUE(g->RequestEdit(r));
    EXPECT_TRUE(w->nFrame1->isVisible());
    boxes().clear();
    w->nEdit[1]->setText(10);
    EXPECT_FALSE(w->terminarRenglon(true));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No puede introducir más de una vez a un mismo empleado.")});
    // The refused edit stays open, which lets 13 be typed over the 10 without asking for the row
    // again.
    EXPECT_TRUE(g->isRowEdit());
    w->nEdit[1]->setText(13);
    ASSERT_TRUE(w->terminarRenglon(true));
    EXPECT_EQ(g->TextMatrix(r, COM_DobleTurno::ColEmpleado).toInt(), 13);
    // Only the number was typed; the name is looked up for the row, with its slash turned into a
    // space.
    EXPECT_EQ(g->TextMatrix(r, COM_DobleTurno::ColNombre).toString(), QStringLiteral("MORA LUIS"));
    EXPECT_EQ(g->TextMatrix(r, COM_DobleTurno::ColAplicado).toInt(), 0);
    EXPECT_TRUE(w->barra()->Modificado());

    ASSERT_TRUE(g->RequestEdit(r));
    EXPECT_EQ(w->nEdit[1]->Text().toInt(), 13);
    w->nEdit[1]->setText(14);
    w->cancelarRenglon();
    // The 14 was dropped with the edit, so the row still holds 13. That leaves 14 free to be
    // entered in the new row below.
    EXPECT_EQ(g->TextMatrix(r, COM_DobleTurno::ColEmpleado).toInt(), 13);

    const long r2 = g->AddRow();
    ASSERT_TRUE(g->RequestEdit(r2));
    w->nEdit[1]->setText(14);
    QString sql;
    int esUpdate = 0;
    bool cancel = false;
    // Emits the bar's own signal, so the test goes through the window's connected slot. cancel
    // comes back through the argument and must stay false, and the row still open with 14 has to
    // be part of the save.
    emit w->barra()->Grabar(sql, esUpdate, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(lista(), QStringLiteral("10:1 13:0 14:0"));
}

// googletest runs TEST_P bodies only for an instantiated suite; without this line none of the
// tests above would be run.
KV_DB_TEST_SUITE(ListasComedorTest);

} // namespace
