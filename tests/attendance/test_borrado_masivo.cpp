// Mass deletion of movements: the preview counts what the deletion then changes, within the
// user's rights; the audit rows of cleared punches and meals; incidences through the installed
// delete path; one transaction per employee; and the window that never deletes an unpreviewed
// range or selection.
#include "test_captura_masiva_fixture.h"

#include "attendance/BorradoMasivo.h"
#include "attendance/PRO_BORRADOSMASIVOS.h"
#include "common/Foto.h"
#include "common/Teclea.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nText.h"
#include "controls/nGrid.h"

#include <QApplication>
#include <QTest>

namespace bmtest {

using BorradoMasivo::Conteo;
using BorradoMasivo::Seleccion;
using kvtest::CmAud;
using Derechos = kv::FiltroEmpleados::Derechos;

const QDate bmD1(2024, 5, 20);
const QDate bmD2(2024, 5, 21);

class BorradoMasivoTest : public kvtest::MovimientosTest {
protected:
    void SetUp() override
    {
        MovimientosTest::SetUp();
        if (IsSkipped()) return;
        empleado(1, QStringLiteral("NTURNO=1"));
        empleado(2, QStringLiteral("NTURNO=1;NCCTO=2"));
        empleado(3, QStringLiteral("NTURNO=1"));
        for (long e : {1L, 2L}) {
            dia(e, bmD1, QStringLiteral("REG_ENTRADA1=8001;REG_SALIDA2=17001;REG_COM1=1;REG_COM2=2;REG_HESUPCVE=4"));
            dia(e, bmD2, QStringLiteral("REG_HEHORAS=2;REG_HESUPCVE=4;REG_CCTO=7"));
            for (int reg : {1, 2, 3}) incidencia(e, bmD1, reg);
        }
        dia(3, bmD1.addDays(5), QStringLiteral("REG_ENTRADA1=8001")); // outside the range
    }
    void TearDown() override
    {
        BorradoMasivo::setBorraIncidencia({});
        MovimientosTest::TearDown();
    }
    void incidencia(long emp, const QDate& d, int reg)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve, Inc_Fecha, Inc_Reg, Inc_ConCve, Inc_HInicio, Inc_HFin) "
                            "VALUES (%1, '%2 00:00:00', %3, 5, 9002, 10002)")
                 .arg(emp)
                 .arg(d.toString(Qt::ISODate))
                 .arg(reg));
    }
    static Seleccion todo(const QDate& ini = bmD1, const QDate& fin = bmD2)
    {
        Seleccion s;
        s.ini = ini;
        s.fin = fin;
        for (bool& t : s.tipos) t = true;
        return s;
    }
    static QList<long> cuentas(const QList<Conteo>& c)
    {
        QList<long> out;
        for (const Conteo& x : c) out << x.cuenta;
        return out;
    }
    std::string incidencias(long emp)
    {
        QStringList out;
        nRecordset rs = cnn().open(QStringLiteral("SELECT Inc_Reg, Inc_ConCve, Inc_HInicio FROM [REGISTRO INCIDENCIAS] WHERE Inc_EmpCve = ? "
                                                  "ORDER BY Inc_Reg"),
                                   {qlonglong(emp)});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1:%2:%3").arg(rs.toLong(QStringLiteral("Inc_Reg"))).arg(rs.toLong(QStringLiteral("Inc_ConCve")))
                       .arg(rs.toLong(QStringLiteral("Inc_HInicio")));
        return out.join(QLatin1Char(' ')).toStdString();
    }
};

// What the preview counts (meals, not rows, for the canteen) is what the deletion changes; rows
// outside the user's rights are neither counted nor touched.
TEST_P(BorradoMasivoTest, PreviewCountsWhatIsDeleted)
{
    const Derechos soloCc1(QStringLiteral("NCCTO = 1"));
    Seleccion s = todo();
    bool ok = false;
    const QList<Conteo> antes = BorradoMasivo::Vista(s, soloCc1, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(antes.size(), 4);
    EXPECT_EQ(antes[0].etiqueta, QStringLiteral("MOVIMIENTOS DE RELOJ"));
    EXPECT_EQ(antes[1].etiqueta, QStringLiteral("REGISTRO INCIDENCIAS"));
    EXPECT_EQ(antes[2].etiqueta, QStringLiteral("MOVIMIENTOS DE COMEDOR"));
    EXPECT_EQ(antes[3].etiqueta, QStringLiteral("HORAS EXTRAS"));
    EXPECT_EQ(cuentas(antes), (QList<long>{1, 3, 3, 1}));
    EXPECT_EQ(cuentas(BorradoMasivo::Vista(s, Derechos())), (QList<long>{2, 6, 6, 2}));

    const BorradoMasivo::Resultado r = BorradoMasivo::Borrar(s, soloCc1);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.empleados, 1);
    EXPECT_EQ(fila(1, bmD1, QStringLiteral("REG_ENTRADA1, REG_SALIDA2, REG_COM1, REG_COM2, REG_HESUPCVE, REG_USUARIO")), "0 0 0 0 4 7");
    EXPECT_EQ(fila(1, bmD2, QStringLiteral("REG_HEHORAS, REG_HESUPCVE")), "0 4");
    EXPECT_EQ(auditoria(1), (QList<CmAud>{{11, 0, 0}, {14, 0, 0}, {21, 0, 0}, {22, 0, 0}, {91, 0, 0}, {91, 0, 0}, {91, 0, 0}}));
    EXPECT_EQ(incidencias(1), "") << "every incidence goes, through the incidence delete";
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 1 AND Aud_TipoMov = 91")), 3);
    // Employee 2 is out of reach: untouched.
    EXPECT_EQ(fila(2, bmD1, QStringLiteral("REG_ENTRADA1, REG_SALIDA2, REG_COM1, REG_COM2")), "8001 17001 1 2");
    EXPECT_EQ(incidencias(2), "1:5:9002 2:5:9002 3:5:9002");
    EXPECT_TRUE(auditoria(2).isEmpty());
    EXPECT_EQ(cuentas(BorradoMasivo::Vista(s, soloCc1)), (QList<long>{0, 0, 0, 0}));
    EXPECT_EQ(fila(3, bmD1.addDays(5), QStringLiteral("REG_ENTRADA1")), "8001");
}

// Dates and selection boxes per kind: one day matches incidences by equality and the rest as a
// one-day range; a reversed range matches nothing; the cost-centre box reads the day row's
// account for day-row kinds and the employee's for incidences; the shift box only clock punches.
TEST_P(BorradoMasivoTest, DatesAndSelectionPerKind)
{
    struct Caso {
        const char* nombre;
        QDate ini, fin;
        int caja;
        const char* texto;
        QList<long> esperado;
    };
    const Caso casos[] = {
        {"one day", bmD1, bmD1, -1, "", {2, 6, 6, 0}},
        {"second day", bmD2, bmD2, -1, "", {0, 0, 0, 2}},
        {"reversed", bmD2, bmD1, -1, "", {0, 0, 0, 0}},
        {"day-row cost centre 7", bmD1, bmD2, 1, "7", {0, 0, 0, 2}},
        {"employee cost centre 2", bmD1, bmD2, 1, "2", {0, 3, 0, 0}},
        {"employee number", bmD1, bmD2, 3, "2-3", {1, 3, 3, 1}},
        {"shift of the day row", bmD1, bmD2, 5, "9", {0, 6, 6, 2}},
    };
    for (const Caso& c : casos) {
        Seleccion s = todo(c.ini, c.fin);
        if (c.caja >= 0) s.stxt[c.caja] = QString::fromLatin1(c.texto);
        EXPECT_EQ(cuentas(BorradoMasivo::Vista(s, Derechos())), c.esperado) << c.nombre;
    }
    // A malformed selection counts nothing and says why.
    Seleccion s = todo();
    s.stxt[0] = QStringLiteral("1;DROP");
    bool ok = true;
    EXPECT_TRUE(BorradoMasivo::Vista(s, Derechos(), &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(boxes().prompts().size(), 1);
}

// Incidences go through the installed delete path, the day's highest number first; a failure
// there rolls the whole employee back (punches and meals included) and ends the run.
TEST_P(BorradoMasivoTest, IncidencesThroughTheDeletePathInOneTransaction)
{
    QStringList llamadas;
    BorradoMasivo::setBorraIncidencia([&](long emp, const QDate& d, int reg) {
        llamadas << QStringLiteral("%1/%2/%3").arg(emp).arg(d.day()).arg(reg);
        return cnn().execute(QStringLiteral("DELETE FROM [REGISTRO INCIDENCIAS] WHERE Inc_EmpCve = ? AND Inc_Reg = ?"), {qlonglong(emp), reg}) >= 0;
    });
    Seleccion s = todo();
    s.stxt[3] = QStringLiteral("1");
    EXPECT_TRUE(BorradoMasivo::Borrar(s, Derechos()).ok);
    EXPECT_EQ(llamadas, (QStringList{QStringLiteral("1/20/3"), QStringLiteral("1/20/2"), QStringLiteral("1/20/1")}));
    EXPECT_EQ(incidencias(1), "");

    BorradoMasivo::setBorraIncidencia([](long, const QDate&, int) { return false; });
    s.stxt[3] = QStringLiteral("2-3");
    const BorradoMasivo::Resultado r = BorradoMasivo::Borrar(s, Derechos());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.empleados, 0);
    EXPECT_EQ(fila(2, bmD1, QStringLiteral("REG_ENTRADA1, REG_SALIDA2, REG_COM1, REG_COM2")), "8001 17001 1 2");
    EXPECT_TRUE(auditoria(2).isEmpty());
}

// Shown as a window of its own, the dialog keeps the size it opens at: its content does not
// follow a larger frame, and a window manager then draws no resize strip cut along its bottom.
TEST_P(BorradoMasivoTest, TheWindowKeepsTheSizeItOpensAtWithEverythingInIt)
{
    PRO_BORRADOSMASIVOS w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    kvtest::foto(QStringLiteral("PRO_BORRADOSMASIVOS"), &w);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.size(), w.minimumSize());
    for (QWidget* c : {static_cast<QWidget*>(w.nGrid1), static_cast<QWidget*>(w.nButton1[0]), static_cast<QWidget*>(w.nButton1[1])})
        EXPECT_TRUE(w.rect().contains(QRect(c->mapTo(&w, QPoint(0, 0)), c->size()))) << c->objectName().toStdString();
    EXPECT_GE(w.nGrid1->height(), 200);
}

// The window: the delete follows a preview of the same dates, kinds and selection; it asks,
// deletes, says "Proceso terminado." and closes.
TEST_P(BorradoMasivoTest, WindowDeletesOnlyWhatWasPreviewed)
{
    PRO_BORRADOSMASIVOS w;
    EXPECT_FALSE(w.nButton1[0]->isEnabled());
    EXPECT_FALSE(w.nButton1[1]->isEnabled());
    w.nText1[PRO_BORRADOSMASIVOS::FechaIni]->setText(bmD1);
    w.nText1[PRO_BORRADOSMASIVOS::FechaFin]->setText(bmD2);
    w.Vista();
    EXPECT_FALSE(w.nButton1[1]->isEnabled()) << "no kind ticked";

    w.nCheck1[BorradoMasivo::Reloj]->setValue(true);
    w.nCheck1[BorradoMasivo::Reloj]->Click();
    EXPECT_TRUE(w.nButton1[0]->isEnabled());
    w.Vista();
    EXPECT_TRUE(w.nButton1[1]->isEnabled());
    // A change of the last day, of the selection, or of a kind: preview again.
    const auto cambios = std::initializer_list<std::function<void()>>{
        [&] { w.nText1[PRO_BORRADOSMASIVOS::FechaFin]->Modificado(); },
        [&] { w.stxt[3]->Modificado(); },
        [&] {
            w.nCheck1[BorradoMasivo::Comedor]->setValue(true);
            w.nCheck1[BorradoMasivo::Comedor]->Click();
        },
    };
    for (const auto& cambio : cambios) {
        w.Vista();
        ASSERT_TRUE(w.nButton1[1]->isEnabled());
        cambio();
        EXPECT_FALSE(w.nButton1[1]->isEnabled());
        EXPECT_FALSE(w.Borrar());
    }
    w.Vista();
    boxes().clear();
    EXPECT_FALSE(w.Borrar()) << "No is the default answer";
    EXPECT_EQ(fila(1, bmD1, QStringLiteral("REG_ENTRADA1")), "8001");
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(w.Borrar());
    const QString pregunta = QStringLiteral("¿Está seguro que desea borrar los movimientos?\n\nSe aplicará a 2 empleado(s).");
    EXPECT_EQ(boxes().prompts(), (QStringList{pregunta, pregunta, QStringLiteral("Proceso terminado.\n\nSe aplicó a 2 empleado(s).")}));
    EXPECT_EQ(fila(1, bmD1, QStringLiteral("REG_ENTRADA1, REG_COM2")), "0 0");
    EXPECT_EQ(fila(2, bmD1, QStringLiteral("REG_ENTRADA1, REG_COM2")), "0 0");
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

// The clerk types one employee in "No de empleado :" and leaves the box with Tab: the preview,
// the question and the closing message are his alone, and the others' punches stay.
TEST_P(BorradoMasivoTest, WindowDeletesTheTypedEmployeeOnly)
{
    PRO_BORRADOSMASIVOS w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.nText1[PRO_BORRADOSMASIVOS::FechaIni]->setText(bmD1);
    w.nText1[PRO_BORRADOSMASIVOS::FechaFin]->setText(bmD1);
    w.nCheck1[BorradoMasivo::Reloj]->setValue(true);
    w.nCheck1[BorradoMasivo::Reloj]->Click();
    w.stxt[3]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(w.stxt[3]->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(w.stxt[3]->Text().toString(), QStringLiteral("1"));
    w.Vista();
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 2).toString(), QStringLiteral("1"));
    boxes().clear();
    boxes().queue(kv::vbYes);
    ASSERT_TRUE(w.Borrar());
    EXPECT_EQ(boxes().prompts(), (QStringList{QStringLiteral("¿Está seguro que desea borrar los movimientos?\n\nSe aplicará a 1 empleado(s)."),
                                              QStringLiteral("Proceso terminado.\n\nSe aplicó a 1 empleado(s).")}));
    EXPECT_EQ(fila(1, bmD1, QStringLiteral("REG_ENTRADA1, REG_SALIDA2")), "0 0");
    EXPECT_EQ(fila(2, bmD1, QStringLiteral("REG_ENTRADA1, REG_SALIDA2")), "8001 17001");
}

// "0-0" typed in a box selects nobody, and so does a lone "0" (no employee carries 0): the
// preview counts nothing and says so, the deletion cannot be asked, and the company is as it was.
TEST_P(BorradoMasivoTest, WindowSelectionOfNobodyChangesNothingAndSaysSo)
{
    const std::pair<const char*, const char*> casos[] = {{"0-0", "0-0"}, {"0, 0-0", "0,0-0"}, {"0", "0"}, {"00", "0"}};
    for (const auto& [texto, queda] : casos) {
        const QByteArray antes = db().estado();
        PRO_BORRADOSMASIVOS w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.nText1[PRO_BORRADOSMASIVOS::FechaIni]->setText(bmD1);
        w.nText1[PRO_BORRADOSMASIVOS::FechaFin]->setText(bmD2);
        w.nCheck1[BorradoMasivo::Reloj]->setValue(true);
        w.nCheck1[BorradoMasivo::Reloj]->Click();
        ASSERT_TRUE(kvtest::teclea(w.stxt[3], QString::fromLatin1(texto))) << texto;
        boxes().clear();
        w.nButton1[0]->Click();
        EXPECT_EQ(w.stxt[3]->Text().toString(), QString::fromLatin1(queda)) << texto;
        EXPECT_EQ(w.nGrid1->TextMatrix(1, 2).toString(), QStringLiteral("0")) << texto;
        EXPECT_EQ(boxes().prompts(),
                  QStringList{QStringLiteral("No hay movimientos de los tipos marcados del 20/05/2024 al 21/05/2024 para la selección.\n\nNo "
                                             "se hizo ningún cambio.")})
            << texto;
        EXPECT_FALSE(w.nButton1[1]->isEnabled()) << texto;
        boxes().queue(kv::vbYes);
        EXPECT_FALSE(w.Borrar()) << texto;
        EXPECT_EQ(db().estado(), antes) << texto;
    }
}

// A deletion stopped by a failing statement says so, with the employees it did change.
TEST_P(BorradoMasivoTest, WindowSaysAFailedDeletionFailed)
{
    if (db().engine() == kvtest::Engine::Sqlite) {
        exec(QStringLiteral("CREATE TRIGGER bmFalla BEFORE UPDATE ON [REGISTRO MOVIMIENTOS] WHEN NEW.REG_EMPCVE = 2 "
                            "BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END"));
    } else {
        exec(QStringLiteral("CREATE FUNCTION bmfalla() RETURNS trigger AS $$ BEGIN IF NEW.reg_empcve = 2 THEN RAISE EXCEPTION "
                            "'fila bloqueada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER bmfalla BEFORE UPDATE ON \"registro movimientos\" FOR EACH ROW EXECUTE FUNCTION bmfalla()"));
    }
    PRO_BORRADOSMASIVOS w;
    w.nText1[PRO_BORRADOSMASIVOS::FechaIni]->setText(bmD1);
    w.nText1[PRO_BORRADOSMASIVOS::FechaFin]->setText(bmD2);
    w.nCheck1[BorradoMasivo::Reloj]->setValue(true);
    w.nCheck1[BorradoMasivo::Reloj]->Click();
    w.Vista();
    ASSERT_TRUE(w.nButton1[1]->isEnabled());
    boxes().clear();
    boxes().queue(kv::vbYes);    // delete
    boxes().queue(kv::vbCancel); // the error reporter: give up
    EXPECT_FALSE(w.Borrar());
    ASSERT_EQ(boxes().prompts().size(), 3) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes().titles().value(1), QStringLiteral("Error"));
    EXPECT_EQ(boxes().prompts().value(2), QStringLiteral("El proceso se detuvo por un error.\n\nSe aplicó a 1 empleado(s)."));
    EXPECT_EQ(fila(1, bmD1, QStringLiteral("REG_ENTRADA1")), "0");
    EXPECT_EQ(fila(2, bmD1, QStringLiteral("REG_ENTRADA1")), "8001");
    EXPECT_NE(w.result(), int(QDialog::Accepted));
}

KV_DB_TEST_SUITE(BorradoMasivoTest);

} // namespace bmtest
