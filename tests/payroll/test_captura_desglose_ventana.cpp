// The departmental breakdown window offscreen: the user's own document of one day, the hour
// limits of the edit boxes and the day navigation kept inside the period.
#include "test_captura_fixture.h"

#include "common/QtPrinters.h"
#include "common/Teclea.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/NewModule.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cParametrosMotor.h"
#include "payroll/capture/PRO_DESGLOSEDEPTO.h"

#include <QApplication>
#include <QTest>
#include <memory>

class DesgloseVentanaTest : public kvtest::CapturaTest {
protected:
    void SetUp() override
    {
        kvtest::CapturaTest::SetUp();
        // A skipped test has no database to fill. The window then stays null, which TearDown copes
        // with.
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        kvtest::usuariosConDerechos(cnn());
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2026));
        // The period runs from Monday 2 to Sunday 8 March 2026; these two dates are the limits the
        // day navigation is checked against.
        exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, 10, 'Semana 10', 3, ?, ?)",
             {QDate(2026, 3, 2), QDate(2026, 3, 8)});
        empleado(1);
        exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO) VALUES (?, 1, 0)", {QDate(2026, 3, 2)});
        // Two shares of the same employee and day: 5 hours in document 1, which is the signed-in
        // user's, and 1 hour in document 3, which must neither be listed nor count against the
        // hours left.
        exec("INSERT INTO [MOVIMIENTOS DESGLOSE DEPARTAMENTO] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONS, DOCUMENTO, AINICIO, HORAS, ACCTO, ADEP) "
             "VALUES (2026, 1, 10, 1, 1, 1, ?, 5, 1, 2), (2026, 1, 10, 1, 2, 3, ?, 1, 1, 2)",
             {QDate(2026, 3, 2), QDate(2026, 3, 2)});
        // The session and its period come before the window, because the window takes its document
        // number from the signed-in user and the tests read its day and rows without a refill.
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        Usuario().SET_IPNO(1, 10);
        w = std::make_unique<PRO_DESGLOSEDEPTO>();
    }
    void TearDown() override
    {
        // The window goes first, while the session and the connection it works with still exist.
        w.reset();
        Usuario().USUARIO_CLOSE();
        NewModule::shared().gCnn = nullptr;
        kvtest::CapturaTest::TearDown();
    }
    std::unique_ptr<PRO_DESGLOSEDEPTO> w;
};

TEST_P(DesgloseVentanaTest, OwnDocumentHourLimitsAndDaysOfThePeriod)
{
    EXPECT_EQ(w->clave().documento, 1);
    EXPECT_EQ(w->dia(), QDate(2026, 3, 2));
    // The grid keeps one blank row at its end for a new share, so one saved share makes two rows.
    ASSERT_EQ(w->nGrid1->Rows(), 2); // user 3's share is not shown
    EXPECT_EQ(w->nGrid1->TextMatrix(1, PRO_DESGLOSEDEPTO::ColCcDp).toString(), "01 02");

    // The blank row becomes the current one, so the 5 hours of row 1 count as already shared out.
    w->nGrid1->setRow(2);
    w->ntext1[1]->setText(1);
    struct Caso { int caja; const char* dia; double valor; bool ok; const char* mensaje; };
    // Box 5 is the hours and box 6 the overtime, checked against the day's "worked - overtime"
    // text in box 4. Of 8 hours worked 5 are taken, so 3 still fit and 4 go over by 1. For the
    // overtime, 2 against 1.50 go over by 0.5.
    const Caso casos[] = {
        {5, "8.00 - 0.00", 3, true, nullptr},
        {5, "8.00 - 0.00", 4, false, "Está desglosando más horas de las laboradas por el trabajador, se excede por 1 horas."},
        {5, "0.00 - 0.00", 0, false, "El trabajador no tiene tiempo laborado, favor de verificar."},
        {6, "8.00 - 0.00", 0, true, nullptr}, // no overtime is always accepted
        {6, "8.00 - 0.00", 1, false, "El trabajador no tiene horas extras laboradas, favor de verificar."},
        {6, "8.00 - 1.50", 2, false, "Está desglosando más horas extras de las laboradas por el trabajador, se excede por 0.5 horas."},
    };
    for (const Caso& c : casos) {
        boxes().clear();
        w->ntext1[4]->setText(QString::fromLatin1(c.dia));
        EXPECT_EQ(w->validarHoras(c.caja, c.valor), c.ok) << c.caja << " " << c.valor;
        // With no message shown, value(0) gives an empty string, so the accepted cases also check
        // that no box came up.
        EXPECT_EQ(boxes().prompts().value(0), c.mensaje ? QString::fromUtf8(c.mensaje) : QString()) << c.caja << " " << c.valor;
    }

    struct Paso { int sentido; QDate dia; };
    // 2 and -2 jump to the last and first day of the period, 1 and -1 move by one day. At either
    // end a single step stays put: 1 on the 8th remains on the 8th and -1 on the 2nd on the 2nd.
    const Paso pasos[] = {{2, QDate(2026, 3, 8)}, {1, QDate(2026, 3, 8)}, {-2, QDate(2026, 3, 2)}, {-1, QDate(2026, 3, 2)},
                          {1, QDate(2026, 3, 3)}};
    for (const Paso& p : pasos) {
        w->navegarDia(p.sentido);
        EXPECT_EQ(w->dia(), p.dia) << p.sentido;
    }
    EXPECT_EQ(w->nGrid1->Rows(), 1) << "nothing on the 3rd";
}

KV_DB_TEST_SUITE(DesgloseVentanaTest);


// The window shown on a day with worked hours, typed into by keys.
class DesgloseTecleoTest : public DesgloseVentanaTest {
protected:
    void SetUp() override
    {
        DesgloseVentanaTest::SetUp();
        if (IsSkipped()) return;
        exec("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) VALUES "
             "(1,'T1',0,'800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0','800|1700|0|0')");
        // The fixture's row is the sole one at this point, so no condition is needed. A punch is
        // held as its time times ten plus 1: 0800 gives 8001 and 1700 gives 17001.
        exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_TURNO = 1, REG_ENTRADA1 = 8001, REG_SALIDA2 = 17001");
        // The base SetUp built the window before the shift and the punches existed, so it has to
        // read the day again.
        w->refill();
        w->show();
        QApplication::setActiveWindow(w.get());
        // The keys go to whichever control has the focus, which needs an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // A new row at the grid's end for employee 1: an hour, no overtime and the account's keys (a
    // tab between levels); left with Tab or still open, then the bar's "Grabar".
    void tecleaRenglon(const QString& cuenta, bool abierto, const QString& horas = QStringLiteral("1"))
    {
        // The last row is the blank one, so opening it starts a new share.
        ASSERT_TRUE(kvtest::abreRenglon(w->nGrid1, w->nGrid1->Rows()));
        // Each focus check makes sure that the previous box let go and that the next keys land in
        // the intended one: employee, hours, overtime, account.
        ASSERT_TRUE(kvtest::enFoco(w->ntext1[1]));
        kvtest::tecleaAqui(QStringLiteral("1"));
        ASSERT_TRUE(kvtest::enFoco(w->ntext1[5]));
        kvtest::tecleaAqui(horas);
        ASSERT_TRUE(kvtest::enFoco(w->ntext1[6]));
        kvtest::tecleaAqui(QString());
        ASSERT_TRUE(kvtest::enFoco(w->ntext1[7]));
        if (abierto) {
            // The focus is asked for again on each key, as a Tab between levels may move it. No
            // Tab follows the last key, so the account is still being edited when the bar is
            // clicked.
            for (const QChar k : cuenta) {
                if (k == QLatin1Char('\t')) QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
                else QTest::keyClicks(kvtest::foco(), QString(k));
            }
        } else {
            kvtest::tecleaAqui(cuenta);
            ASSERT_TRUE(kvtest::enFoco(w->ntext1[9]));
        }
        QTest::mouseClick(w->nBarra1, Qt::LeftButton, {}, w->nBarra1->buttonRect(10).center());
        QApplication::processEvents();
    }
    // The rows of employee 1 other than the fixture's, as "cc dp hours" by day.
    QStringList guardados()
    {
        QStringList l;
        // Document 1 leaves out user 3's share, and the last condition leaves out the fixture's
        // own. A row of 2 March in period 10 with cost centre 1, department 2 and one hour reads
        // "02/03 10: 1 2 1".
        nRecordset rs = cnn().open("SELECT AINICIO, IPNO, ACCTO, ADEP, HORAS FROM [MOVIMIENTOS DESGLOSE DEPARTAMENTO] WHERE ATRAB = 1 AND "
                                   "DOCUMENTO = 1 AND NOT (ACONS = 1 AND IPNO = 10) ORDER BY AINICIO, ACONS");
        for (; !rs.eof(); rs.moveNext())
            l << QStringLiteral("%1 %2: %3 %4 %5")
                     .arg(rs.toDate("AINICIO").toString("dd/MM"))
                     .arg(rs.toLong("IPNO"))
                     .arg(rs.toLong("ACCTO"))
                     .arg(rs.toLong("ADEP"))
                     .arg(rs.toDouble("HORAS"));
        return l;
    }
};

// "Cc. Dp." typed whole, level by level, left with Tab or still open at "Grabar": the row keeps
// both parts and names them; an account typed only in part is refused by name, nothing stored.
TEST_P(DesgloseTecleoTest, AnAccountTypedByKeysLandsWholeOrIsRefusedByName)
{
    kvtest::CierraModales cierra;
    EXPECT_EQ(w->nGrid1->TextMatrix(1, PRO_DESGLOSEDEPTO::ColDescripcion).toString(), QStringLiteral("PLANTA - B"));
    struct Caso {
        const char* teclas;
        bool abierto;
        const char* guardado; // empty: refused
        const char* descripcion;
    };
    // The same account is typed in one go and with a Tab between its levels, and both must store 1
    // and 2. "01" gives the cost centre without a department and is refused.
    const Caso casos[] = {
        {"0102", true, "02/03 10: 1 2 1", "PLANTA - B"}, {"0101", false, "02/03 10: 1 1 1", "PLANTA - A"},
        {"01\t02", true, "02/03 10: 1 2 1", "PLANTA - B"}, {"01", true, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.teclas) + (c.abierto ? " abierto" : " Tab"));
        // Takes away what the previous case stored; the fixture's shares are numbers 1 and 2 and
        // stay. The refill then drops the deleted row from the grid too.
        exec("DELETE FROM [MOVIMIENTOS DESGLOSE DEPARTAMENTO] WHERE ACONS > 2");
        w->refill();
        boxes().clear();
        tecleaRenglon(QString::fromLatin1(c.teclas), c.abierto);
        if (*c.guardado) {
            EXPECT_EQ(guardados(), QStringList{QString::fromLatin1(c.guardado)}) << boxes().prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(w->nGrid1->TextMatrix(2, PRO_DESGLOSEDEPTO::ColDescripcion).toString(), QString::fromUtf8(c.descripcion));
            EXPECT_FALSE(w->nBarra1->Modificado());
        } else {
            EXPECT_EQ(guardados(), QStringList());
            EXPECT_EQ(boxes().prompts(),
                      QStringList{QStringLiteral("El renglón del trabajador 1 no tiene centro de costos y departamento (Cc. Dp.), favor de verificar.")});
            // A refused save leaves the bar marked as modified, so the typed row still counts as
            // pending.
            EXPECT_TRUE(w->nBarra1->Modificado());
        }
    }
}

// A row saved on a day of another period than the window's is listed on that day when the
// window shows that period, and saved there it stays one row.
TEST_P(DesgloseTecleoTest, ARowIsListedOnItsDayFromEveryPeriod)
{
    kvtest::CierraModales cierra;
    exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, 11, 'Semana 11', 3, ?, ?)",
         {QDate(2026, 3, 9), QDate(2026, 3, 15)});
    // The day needs punches, since hours cannot be shared out on a day without worked time.
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) VALUES (?, 1, 1, 8001, 17001)",
         {QDate(2026, 3, 10)});
    // The typed date takes the window to a day outside its period 10 without changing the period,
    // so the row saved there is stored under period 10 although its date falls in period 11.
    ASSERT_TRUE(kvtest::teclea(w->nText3, QStringLiteral("10032026")));
    ASSERT_EQ(w->dia(), QDate(2026, 3, 10));
    ASSERT_EQ(w->nGrid1->Rows(), 1);
    tecleaRenglon(QStringLiteral("01\t02"), false);
    ASSERT_EQ(guardados(), QStringList{QStringLiteral("10/03 10: 1 2 1")}) << boxes().prompts().join(QLatin1Char('|')).toStdString();

    // the next period, its second day: the row is there
    QTest::mouseClick(w->nButton1[1], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(w->dia(), QDate(2026, 3, 9));
    QTest::mouseClick(w->nBarra1, Qt::LeftButton, {}, w->nBarra1->buttonRect(7).center());
    QApplication::processEvents();
    ASSERT_EQ(w->dia(), QDate(2026, 3, 10));
    // The saved row and the blank one: the list goes by the day and not by the period the row was
    // stored under.
    ASSERT_EQ(w->nGrid1->Rows(), 2);
    EXPECT_EQ(w->nGrid1->TextMatrix(1, PRO_DESGLOSEDEPTO::ColHoras).toDouble(), 1.0);

    // its hours changed there: the same row
    ASSERT_TRUE(kvtest::abreRenglon(w->nGrid1, 1));
    kvtest::tecleaAqui(QString());
    ASSERT_TRUE(kvtest::enFoco(w->ntext1[5]));
    // Selecting the whole text first makes the 3 replace the old hours instead of joining them.
    QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(kvtest::foco(), QStringLiteral("3"));
    QTest::mouseClick(w->nBarra1, Qt::LeftButton, {}, w->nBarra1->buttonRect(10).center());
    QApplication::processEvents();
    // The row still carries period 10 while the window shows 11. A save under the window's own
    // period would have left a second row or changed the number here.
    EXPECT_EQ(guardados(), QStringList{QStringLiteral("10/03 10: 1 2 3")}) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

KV_DB_TEST_SUITE(DesgloseTecleoTest);
