// The per-employee overtime period: generated and authorised hours by date, the authorising
// actions and the save with the user's rights checked on every path.
#include "HorasExtrasFixture.h"
#include "common/Teclea.h"

#include "attendance/HorasExtrasEmpleado.h"
#include "attendance/HorasExtrasFecha.h"
#include "attendance/PRO_HEXTRASXEMPLEADO.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "controls/NewModule.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

class HorasEmpleado : public kvtest::HorasExtrasTest {
protected:
    void SetUp() override
    {
        HorasExtrasTest::SetUp();
        if (IsSkipped()) return;
        turno(1);
        hoy = QDate::currentDate();
        periodo(hoy.addDays(-3), hoy.addDays(3));
        empleado(1, QStringLiteral("NTURNO=1;NNOMI=1001"));
    }
    int i(const QDate& d) { return int(hoy.addDays(-3).daysTo(d)); }
    QDate hoy;
};

} // namespace

TEST_P(HorasEmpleado, PeriodDatesWithGeneratedAndAuthorisedHours)
{
    dia(1, hoy, 1, 800, 1845);               // 1.75 generated
    dia(1, hoy.addDays(1), 1, 800, 1700, 2); // authorised, nothing generated
    dia(1, hoy.addDays(-4), 1, 800, 1900, 3); // before the period
    HorasExtrasEmpleado h;
    ASSERT_TRUE(h.cargar(1));
    ASSERT_EQ(h.dias().size(), 7);
    EXPECT_EQ(h.dias().first().fecha, hoy.addDays(-3));
    EXPECT_DOUBLE_EQ(h.dias()[i(hoy)].generadas, 1.75);
    EXPECT_TRUE(h.dias()[i(hoy)].conGeneradas);
    EXPECT_FALSE(h.dias()[i(hoy)].autorizado);
    EXPECT_TRUE(h.dias()[i(hoy.addDays(1))].conGeneradas); // shown with 0 because authorised
    EXPECT_DOUBLE_EQ(h.dias()[i(hoy.addDays(1))].horas, 2);
    EXPECT_FALSE(h.dias()[i(hoy.addDays(2))].conGeneradas); // no day row
    EXPECT_TRUE(h.editable());
    // The total counts every authorised date, also after authorising only some.
    h.alternar(i(hoy));
    EXPECT_DOUBLE_EQ(h.total(), 3.75);
    RedondeoHE::Opciones o;
    EXPECT_TRUE(h.redondear(o, 0, QString())); // 1.75 -> FNredo1 1.7 -> 2
    EXPECT_DOUBLE_EQ(h.total(), 4);
    // A payroll number below 1000 has no payroll type.
    empleado(2, QStringLiteral("NNOMI=7"));
    EXPECT_FALSE(h.cargar(2));
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("El empleado no tiene nómina asignada. Por favor verifique el catálogo de empleados."));
}

TEST_P(HorasEmpleado, SavingAuthorisesWithdrawsAndInserts)
{
    dia(1, hoy, 1, 800, 1845);
    entrar(1, QStringLiteral("SSSSSSN"));
    HorasExtrasEmpleado h;
    ASSERT_TRUE(h.cargar(1));
    h.alternar(i(hoy));
    EXPECT_FALSE(h.capturar(i(hoy.addDays(1)), 0.5, 0)); // nothing generated: needs right 7
    EXPECT_EQ(boxes().prompts(), QStringList{HorasExtrasEmpleado::kMsgMasHoras});
    ASSERT_TRUE(h.Grabar());
    EXPECT_DOUBLE_EQ(horas(1, hoy), 1.75);
    h.alternar(i(hoy));
    ASSERT_TRUE(h.Grabar());
    EXPECT_EQ(horas(1, hoy), 0);
    // With right 7 a date without a day row gets one, with the employee's shift.
    entrar(1, QStringLiteral("SSSSSSS"));
    ASSERT_TRUE(h.cargar(1));
    ASSERT_TRUE(h.capturar(i(hoy.addDays(2)), 1.5, 4));
    ASSERT_TRUE(h.Grabar());
    EXPECT_DOUBLE_EQ(horas(1, hoy.addDays(2)), 1.5);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_TURNO * 10 + REG_HEMOTIVO FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1 AND REG_ENTRADA1 = 0")), 14);
}

TEST_P(HorasEmpleado, RightsBlockedAndInactiveAreCheckedAtSaving)
{
    dia(1, hoy.addDays(-1), 1, 800, 1845);
    dia(1, hoy, 1, 800, 1845);
    empleado(2, QStringLiteral("NTURNO=1;NNOMI=1001"));
    dia(2, hoy, 1, 800, 1845);
    empleado(3, QStringLiteral("NTURNO=1;NNOMI=1001;NVIGENTE=0"));
    dia(3, hoy, 1, 800, 1845);
    entrar(5); // right 6; may not modify employee 2
    HorasExtrasEmpleado h;
    ASSERT_TRUE(h.cargar(1));
    // "Todos" takes yesterday too, and then the whole save is refused.
    EXPECT_TRUE(h.todos());
    EXPECT_FALSE(h.Grabar());
    EXPECT_EQ(horas(1, hoy.addDays(-1)), 0);
    EXPECT_EQ(horas(1, hoy), 0);
    EXPECT_EQ(boxes().prompts(), QStringList{HorasExtrasFecha::kMsgPasada});
    // Blocked and inactive employees load, marked, and cannot be saved.
    boxes().clear();
    ASSERT_TRUE(h.cargar(2));
    EXPECT_TRUE(h.bloqueado());
    EXPECT_FALSE(h.editable());
    h.alternar(i(hoy));
    EXPECT_FALSE(h.Grabar());
    EXPECT_EQ(horas(2, hoy), 0);
    ASSERT_TRUE(h.cargar(3));
    EXPECT_FALSE(h.editable());
    h.alternar(i(hoy));
    EXPECT_FALSE(h.Grabar());
    EXPECT_EQ(boxes().prompts(), QStringList(2, HorasExtrasEmpleado::kMsgBloqueado));
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("PER_CHKBJ"), QStringLiteral("1")));
    ConfigEmpresa().Leer(true);
    ASSERT_TRUE(h.cargar(3));
    EXPECT_TRUE(h.editable());
    h.alternar(i(hoy));
    EXPECT_TRUE(h.Grabar());
    EXPECT_DOUBLE_EQ(horas(3, hoy), 1.75);
    // A user outside the employee's cost centre does not load it.
    entrar(3);
    EXPECT_FALSE(h.cargar(1));
}

TEST_P(HorasEmpleado, DeletingADateNeedsRightThreeAndSavesEveryMarkedDate)
{
    dia(1, hoy, 1, 800, 1845, 2, 3);      // 2 hours authorised for reason 3
    dia(1, hoy.addDays(1), 1, 800, 1845); // 1.75 generated
    entrar(1, QStringLiteral("SSNSSSS"));  // without right 3
    HorasExtrasEmpleado h;
    ASSERT_TRUE(h.cargar(1));
    EXPECT_FALSE(h.borrar(i(hoy)));
    entrar(1, QStringLiteral("SSSSSSS"));
    ASSERT_TRUE(h.cargar(1));
    EXPECT_FALSE(h.borrar(i(hoy.addDays(1)))); // nothing authorised on that date
    EXPECT_TRUE(boxes().prompts().isEmpty()) << "both refused without a question";
    h.alternar(i(hoy.addDays(1)));
    boxes().queue(kv::vbCancel);
    EXPECT_FALSE(h.borrar(i(hoy)));
    EXPECT_DOUBLE_EQ(horas(1, hoy), 2);
    boxes().queue(kv::vbOK);
    EXPECT_TRUE(h.borrar(i(hoy)));
    EXPECT_EQ(boxes().prompts(), QStringList(2, QStringLiteral("¿Borrar Registro?")));
    EXPECT_EQ(boxes().titles().value(1), QStringLiteral("Borrar"));
    EXPECT_DOUBLE_EQ(horas(1, hoy), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_HEMOTIVO FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1 AND REG_HEHORAS = 0")), 3)
        << "the withdrawn date keeps its reason";
    EXPECT_DOUBLE_EQ(horas(1, hoy.addDays(1)), 1.75) << "the other marked date is saved with the delete";
    EXPECT_EQ(h.dias().size(), 7);
    // A refused save (yesterday, under right 6) keeps the date's hours, shown and stored.
    dia(1, hoy.addDays(-1), 1, 800, 1845, 2, 3);
    entrar(5, QStringLiteral("SSSSSSS"));
    ASSERT_TRUE(h.cargar(1));
    boxes().clear();
    boxes().queue(kv::vbOK);
    EXPECT_FALSE(h.borrar(i(hoy.addDays(-1))));
    EXPECT_EQ(boxes().prompts().value(1), HorasExtrasFecha::kMsgPasada);
    EXPECT_DOUBLE_EQ(h.dias()[i(hoy.addDays(-1))].horas, 2);
    EXPECT_FALSE(h.dias()[i(hoy.addDays(-1))].marcado);
    EXPECT_DOUBLE_EQ(horas(1, hoy.addDays(-1)), 2);
}

TEST_P(HorasEmpleado, Edition751PeriodButtonsCrossTheYear)
{
    const qint16 edicion = Insta::swEmpresa;
    const int y = hoy.year();
    // Edition 751 reads its periods from the history of every year.
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS] (IPTIPO, IPYEAR, IPNO, IPNOM, IPMES, IPFECI, IPFECF) "
                                           "VALUES (1, ?, 1, 'Semana 1', 1, ?, ?), (1, ?, 52, 'Semana 52', 12, ?, ?)"),
                            {y, hoy.addDays(-3), hoy.addDays(3), y - 1, hoy.addDays(-10), hoy.addDays(-4)}),
              0);
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), y));
    ConfigEmpresa().Leer(true);
    Insta::swEmpresa = Insta::kEdicionZeltamora;
    Usuario().SET_IPYEAR(1, y);
    Usuario().SET_IPNO(1, 1);
    HorasExtrasEmpleado h;
    EXPECT_TRUE(h.cargar(1));
    EXPECT_EQ(h.periodoNombre(), QStringLiteral("Semana 1"));
    EXPECT_TRUE(h.periodoAnterior());
    EXPECT_EQ(h.periodoNombre(), QStringLiteral("Semana 52"));
    EXPECT_EQ(h.inicio(), hoy.addDays(-10));
    EXPECT_EQ(Usuario().NOMINA_IPYEAR(1), y - 1);
    EXPECT_TRUE(h.periodoSiguiente());
    EXPECT_EQ(h.periodoNombre(), QStringLiteral("Semana 1"));
    EXPECT_EQ(Usuario().NOMINA_IPYEAR(1), y);
    Insta::swEmpresa = edicion;
    ConfigEmpresa().Leer(true);
}

namespace {

// The window offscreen: the row edit frame driven with keys, the detail line and the rounding panel.
class VentanaHorasEmpleado : public HorasEmpleado {
protected:
    void SetUp() override
    {
        HorasEmpleado::SetUp();
        if (IsSkipped()) return;
        exec(QStringLiteral("INSERT INTO [Catalogo Motivos Horas Extras] (HEClave, HEDescripcion, HEActivo) VALUES "
                            "(3, 'Inventario', 1), (4, 'Retirado', 0)"));
        // The boxes' catalogue look-ups read through the control library's connection.
        NewModule::shared().gCnn = &cnn();
    }
    void TearDown() override
    {
        NewModule::shared().gCnn = nullptr;
        HorasEmpleado::TearDown();
    }
    long renglon(const QDate& d) { return long(i(d)) + 1; }
    // Shows the window and opens the edit frame of a row with Enter.
    void abrir(PRO_HEXTRASXEMPLEADO& w, long row)
    {
        w.nGrid1->setRow(row);
        w.nGrid1->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Replaces a box's text with keys and leaves it forwards (or backwards).
    void teclear(nText* t, const QString& texto, bool atras = false)
    {
        QLineEdit* e = t->editBox();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        if (!texto.isEmpty()) QTest::keyClicks(e, texto);
        QTest::keyClick(e, atras ? Qt::Key_Backtab : Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
    }
    static bool enfocado(nText* t)
    {
        QWidget* f = QApplication::focusWidget();
        return f && (f == t || t->isAncestorOf(f));
    }
};

} // namespace

TEST_P(VentanaHorasEmpleado, EditFrameRefusesBadHoursAndReasonsAndWritesTheGoodOne)
{
    dia(1, hoy, 1, 800, 1845); // 1.75 generated
    entrar(1, QStringLiteral("SSSSSSN")); // without right 7
    PRO_HEXTRASXEMPLEADO w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const long r = renglon(hoy);
    abrir(w, r);
    ASSERT_TRUE(w.nGrid1->isRowEdit());
    ASSERT_TRUE(enfocado(w.ntext1[2]));
    EXPECT_EQ(w.nTxtDia->Text().toDate(), hoy);
    EXPECT_DOUBLE_EQ(w.ntext1[1]->Text().toDouble(), 1.75);
    EXPECT_FALSE(w.nTxtDia->isEnabled());

    // Leaving backwards through the first box cancels the edit: nothing changes.
    teclear(w.ntext1[2], QStringLiteral("1"), true);
    EXPECT_FALSE(w.nGrid1->isRowEdit());
    EXPECT_EQ(w.nGrid1->TextMatrix(r, PRO_HEXTRASXEMPLEADO::ColHoras).toDouble(), 0);

    // Hours above the generated ones keep the focus with the message; an unknown or inactive
    // reason is refused by its box. Nothing reaches the grid or the day row.
    abrir(w, r);
    ASSERT_TRUE(enfocado(w.ntext1[2]));
    for (const char* h : {"3", "1.76"}) {
        boxes().clear();
        teclear(w.ntext1[2], QString::fromLatin1(h));
        EXPECT_TRUE(enfocado(w.ntext1[2])) << h;
        EXPECT_EQ(boxes().prompts(), QStringList{HorasExtrasEmpleado::kMsgMasHoras}) << h;
    }
    boxes().clear();
    teclear(w.ntext1[2], QStringLiteral("1.5"));
    ASSERT_TRUE(enfocado(w.ntext1[3]));
    for (const char* m : {"99", "4"}) {
        teclear(w.ntext1[3], QString::fromLatin1(m));
        EXPECT_TRUE(enfocado(w.ntext1[3])) << m;
        EXPECT_TRUE(w.nGrid1->isRowEdit()) << m;
    }
    EXPECT_TRUE(boxes().prompts().isEmpty());
    EXPECT_EQ(w.nGrid1->TextMatrix(r, PRO_HEXTRASXEMPLEADO::ColHoras).toDouble(), 0);
    EXPECT_FALSE(w.modelo().dias()[i(hoy)].marcado);
    EXPECT_EQ(horas(1, hoy), 0);

    // An active reason: leaving forwards ends the edit; "Aut." is not changed by typing.
    teclear(w.ntext1[3], QStringLiteral("3"));
    EXPECT_FALSE(w.nGrid1->isRowEdit());
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(r, PRO_HEXTRASXEMPLEADO::ColHoras).toDouble(), 1.5);
    EXPECT_EQ(w.nGrid1->TextMatrix(r, PRO_HEXTRASXEMPLEADO::ColMotivo).toString(), QStringLiteral("Inventario"));
    EXPECT_EQ(w.nGrid1->TextMatrix(r, PRO_HEXTRASXEMPLEADO::ColUsuario).toString(), Usuario().NOMBRE);
    EXPECT_FALSE(w.nGrid1->TextMatrix(r, PRO_HEXTRASXEMPLEADO::ColAut).toBool());
    EXPECT_TRUE(w.nBarra1->Modificado());
    EXPECT_EQ(horas(1, hoy), 0); // nothing written before the save
    ASSERT_TRUE(w.Grabar());
    EXPECT_DOUBLE_EQ(horas(1, hoy), 1.5);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_HEMOTIVO FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1")), 3);
    EXPECT_FALSE(w.nBarra1->Modificado());
    EXPECT_TRUE(boxes().prompts().isEmpty());
    // Typing 0 hours withdraws the date; its reason key stays.
    abrir(w, r);
    ASSERT_TRUE(enfocado(w.ntext1[2]));
    teclear(w.ntext1[2], QStringLiteral("0"));
    ASSERT_TRUE(enfocado(w.ntext1[3]));
    QTest::keyClick(w.ntext1[3]->editBox(), Qt::Key_Tab);
    EXPECT_FALSE(w.nGrid1->isRowEdit());
    ASSERT_TRUE(w.Grabar());
    EXPECT_EQ(horas(1, hoy), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_HEMOTIVO FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1")), 3);
}

TEST_P(VentanaHorasEmpleado, DoubleClickAndTodosTurnTheBarToGrabar)
{
    // Every change of the grid sets the bar's mark, so the clerk's "Grabar" is there to keep it.
    dia(1, hoy, 1, 800, 1845); // 1.75 generated
    entrar(1);
    PRO_HEXTRASXEMPLEADO w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    long r = renglon(hoy);
    const auto graba = [&w] { QTest::mouseClick(w.nBarra1, Qt::LeftButton, {}, w.nBarra1->buttonRect(10).center()); };
    emit w.nGrid1->DblClick(r);
    EXPECT_TRUE(w.nBarra1->Modificado());
    graba();
    EXPECT_FALSE(w.nBarra1->Modificado());
    EXPECT_DOUBLE_EQ(horas(1, hoy), 1.75);
    emit w.nGrid1->DblClick(r);
    graba();
    EXPECT_EQ(horas(1, hoy), 0);
    QTest::mouseClick(w.nButton1, Qt::LeftButton);
    EXPECT_TRUE(w.nBarra1->Modificado());
    graba();
    EXPECT_DOUBLE_EQ(horas(1, hoy), 1.75);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
}

// A date whose authorisation the clerk deletes (Delete on its row) loses its "Aut." tick at
// once, as it reads when the employee is shown again.
TEST_P(VentanaHorasEmpleado, DeletingADateClearsItsAutTickAtOnce)
{
    dia(1, hoy, 1, 800, 1845, 2, 3); // 2 hours authorised for reason 3
    entrar(1);
    PRO_HEXTRASXEMPLEADO w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const long r = renglon(hoy);
    ASSERT_TRUE(w.nGrid1->TextMatrix(r, PRO_HEXTRASXEMPLEADO::ColAut).toBool());
    ASSERT_TRUE(kvtest::vaARenglon(w.nGrid1, r));
    boxes().queue(kv::vbOK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("¿Borrar Registro?"));
    EXPECT_DOUBLE_EQ(horas(1, hoy), 0);
    EXPECT_FALSE(w.nGrid1->TextMatrix(r, PRO_HEXTRASXEMPLEADO::ColAut).toBool()) << "the tick stays until the employee is read again";
    w.Refill();
    EXPECT_FALSE(w.nGrid1->TextMatrix(r, PRO_HEXTRASXEMPLEADO::ColAut).toBool());
}

TEST_P(VentanaHorasEmpleado, EditFrameClosedForBlockedAndBeyondTheDays)
{
    empleado(2, QStringLiteral("NTURNO=1;NNOMI=1001"));
    dia(2, hoy, 1, 800, 1845);
    entrar(5); // may not modify employee 2
    PRO_HEXTRASXEMPLEADO w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Buscar(2);
    ASSERT_TRUE(w.lblBloqueado->isVisibleTo(&w));
    abrir(w, renglon(hoy));
    EXPECT_FALSE(w.nGrid1->isRowEdit());
    entrar(1);
    w.Buscar(1);
    EXPECT_FALSE(w.nGrid1->RequestEdit(w.nGrid1->Rows() + 1));
    EXPECT_TRUE(w.nGrid1->RequestEdit(1));
}

TEST_P(VentanaHorasEmpleado, DetailLineOfTheCurrentRow)
{
    empleado(2, QStringLiteral("NTURNO=1;NNOMI=1001;NGRUPOS='NS'"));
    turno(2, QStringLiteral("800|1400|1600|1900"));
    struct Caso {
        long emp;
        int turno, ent, sal;
        const char* linea;
    } casos[] = {
        {1, 1, 900, 1700, "Entrada - Salida:   09:00 - 17:00    Hras Jornada - Real :   9.00 - 8.00"},
        {1, 1, 800, 1845, "Entrada - Salida:   08:00 - 18:45    Hras Jornada - Real :   9.00 - 9.00"}, // overtime apart
        {2, 1, 800, 1845, "Entrada - Salida:   08:00 - 18:45    Hras Jornada - Real :   8.00 - 9.00"}, // grouper: a meal hour
        {1, 1, 800, 0, "Entrada - Salida:   08:00 -     Hras Jornada - Real :   9.00 - "},                // no exit yet
    };
    PRO_HEXTRASXEMPLEADO w;
    for (const Caso& c : casos) {
        exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
        dia(c.emp, hoy, c.turno, c.ent, c.sal);
        w.Buscar(c.emp);
        w.nGrid1->setRow(renglon(hoy));
        w.mostrarDatos();
        EXPECT_EQ(w.nLabel2->Caption().toStdString(), c.linea) << c.emp << " " << c.sal;
        // A date without a day row empties the line.
        w.nGrid1->setRow(renglon(hoy.addDays(1)));
        w.mostrarDatos();
        EXPECT_TRUE(w.nLabel2->Caption().isEmpty());
    }
}

TEST_P(VentanaHorasEmpleado, RoundingPanelStoresItsOptionsAndKeepsTheOpeningMode)
{
    dia(1, hoy, 1, 800, 1845); // 1.75 generated: 1.7 after the first decimal
    RutinasAsistencia::RegisterPut(QStringLiteral("HEXT_REDSEL"), QStringLiteral("1"));
    entrar(1, QStringLiteral("SSSSSSS"));
    {
        PRO_HEXTRASXEMPLEADO w;
        EXPECT_TRUE(w.nLabel8->isVisibleTo(&w));
        EXPECT_FALSE(w.redondeo.marco->isVisibleTo(&w));
        emit w.nLabel8->Click();
        EXPECT_TRUE(w.redondeo.marco->isVisibleTo(&w));
        EXPECT_TRUE(w.redondeo.modo[0]->Value());
        EXPECT_TRUE(w.nCheck4->Value());
        EXPECT_FALSE(w.redondeo.umbral[2]->isEnabled());
        // Authorising never rounds, ticked or not.
        w.modelo().alternar(i(hoy));
        EXPECT_DOUBLE_EQ(w.modelo().dias()[i(hoy)].horas, 1.75);
        // A threshold typed into the open mode's box counts at once: 70 hundredths stay below 80.
        w.redondeo.umbral[0]->setText(80.0);
        emit w.nButton2->Click();
        EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(renglon(hoy), PRO_HEXTRASXEMPLEADO::ColHoras).toDouble(), 1.7);
        // Half hours chosen and accepted: stored, but this window keeps rounding in whole hours.
        w.redondeo.modo[1]->setValue(true);
        emit w.redondeo.modo[1]->Click();
        EXPECT_FALSE(w.redondeo.modo[0]->Value());
        EXPECT_TRUE(w.redondeo.umbral[2]->isEnabled());
        EXPECT_FALSE(w.redondeo.umbral[0]->isEnabled());
        w.redondeo.umbral[2]->setText(75.0);
        w.redondeo.umbral[3]->setText(25.0);
        w.nCheck4->setValue(false);
        emit w.redondeo.aceptar->Click();
        EXPECT_FALSE(w.redondeo.marco->isVisibleTo(&w));
        EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("HEXT_REDO")).trimmed(), QStringLiteral("2"));
        EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("HEXT_REDORA")).trimmed(), QStringLiteral("75|25"));
        EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("HEXT_REDSEL")).trimmed(), QStringLiteral("0"));
        w.redondeo.umbral[0]->setText(50.0);
        emit w.nButton2->Click();
        EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(renglon(hoy), PRO_HEXTRASXEMPLEADO::ColHoras).toDouble(), 2);
    }
    // The next opening reads the stored mode; without right 1 the link is hidden.
    entrar(1, QStringLiteral("NSSSSSS"));
    PRO_HEXTRASXEMPLEADO w;
    EXPECT_FALSE(w.nLabel8->isVisibleTo(&w));
    EXPECT_TRUE(w.redondeo.modo[1]->Value());
    EXPECT_DOUBLE_EQ(w.redondeo.umbral[2]->Text().toDouble(), 75);
    EXPECT_DOUBLE_EQ(w.redondeo.umbral[3]->Text().toDouble(), 25);
    EXPECT_FALSE(w.redondeo.umbral[0]->isEnabled());
    EXPECT_FALSE(w.nCheck4->Value());
}

TEST_P(VentanaHorasEmpleado, PhotoAndTheDeleteKeyThatKeepsTheRow)
{
    dia(1, hoy, 1, 800, 1845, 2, 3);
    QTemporaryDir fotos;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    ASSERT_TRUE(img.save(fotos.filePath(QStringLiteral("1.JPG")), "JPG"));
    RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path(), 0);
    PRO_HEXTRASXEMPLEADO w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_FALSE(w.sFoto->pixmap().isNull());
    EXPECT_EQ(w.lblHoras->Caption(), QStringLiteral("2.00"));
    // the week's days start with the weekday as the punch editor writes it, without accents
    QStringList semana;
    for (long f = 1; f <= w.nGrid1->Rows(); ++f) semana << w.nGrid1->TextMatrix(f, PRO_HEXTRASXEMPLEADO::ColFecha).toString().left(3);
    semana.sort();
    EXPECT_EQ(semana.join(QLatin1Char('|')), QStringLiteral("Do |Ju |Lu |Ma |Mi |Sa |Vi "));
    const long r = renglon(hoy);
    w.nGrid1->setRow(r);
    w.nGrid1->setFocus(Qt::OtherFocusReason);
    boxes().queue(kv::vbOK);
    QTest::keyClick(w.nGrid1->surface(), Qt::Key_Delete);
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("¿Borrar Registro?"));
    EXPECT_EQ(w.nGrid1->Rows(), 7);
    EXPECT_DOUBLE_EQ(horas(1, hoy), 0);
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(r, PRO_HEXTRASXEMPLEADO::ColHoras).toDouble(), 0);
    EXPECT_FALSE(w.nBarra1->Modificado());
    // the total reads 0.00 when nothing is authorised, not an empty box
    w.Refill();
    EXPECT_EQ(w.lblHoras->Caption(), QStringLiteral("0.00"));
}

KV_DB_TEST_SUITE(HorasEmpleado);
KV_DB_TEST_SUITE(VentanaHorasEmpleado);
