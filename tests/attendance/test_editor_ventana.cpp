// The punch editor's window: the last employee opened, a day typed in the grid's edit frame with
// keys and saved through the record bar, the space key's justification, and the rights.
#include "EditorFixture.h"

#include "attendance/PRO_CHKMANUAL.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nHeader.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Globales.h"
#include "core/RutinasAsistencia.h"
#include "core/tUsuarios.h"
#include "common/Foto.h"
#include "common/Teclea.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace kvtest {
namespace {

using E = EditorChecadas;

class EditorVentana : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        if (IsSkipped()) return;
        RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CHKMAN"), QStringLiteral("10"), 1);
    }
    void TearDown() override
    {
        Globales::setErrorSink(nullptr);
        Globales::clearErr();
        EditorTest::TearDown();
    }
    // Shown and active, so that focus changes reach the window.
    static void mostrar(PRO_CHKMANUAL& w)
    {
        w.resize(1300, 800);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Reports of the error reporter, as "module.routine".
    QStringList rutinas() const
    {
        QStringList r;
        for (const QString& m : m_errores) r << m.section(QLatin1Char(':'), 0, 0).mid(QStringLiteral("Error en ").size());
        return r;
    }
    void capturarErrores()
    {
        Globales::setErrorSink([this](const QString& m) { m_errores << m; });
    }
    QStringList m_errores;
    // From now on every insert into the table fails.
    void rechazaAltas(const QString& tabla)
    {
        const QString n = QString(tabla).remove(QLatin1Char(' '));
        if (db().engine() == kvtest::Engine::Sqlite) {
            exec(QStringLiteral("CREATE TRIGGER rechaza%1 BEFORE INSERT ON [%2] BEGIN SELECT RAISE(ABORT, 'rechazado'); END").arg(n, tabla));
        } else {
            exec(QStringLiteral("CREATE FUNCTION rechaza%1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'rechazado'; END $$ "
                                "LANGUAGE plpgsql").arg(n));
            exec(QStringLiteral("CREATE TRIGGER rechaza%1 BEFORE INSERT ON \"%2\" FOR EACH ROW EXECUTE FUNCTION rechaza%1()")
                     .arg(n, tabla.toLower()));
        }
    }
    // True when the focus is in the row editor's box i.
    static bool enCaja(PRO_CHKMANUAL& w, int i)
    {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w.nText1[size_t(i)] || w.nText1[size_t(i)]->isAncestorOf(f));
    }
    // Tabs through the open row until the focus reaches box i; false when it never does.
    static bool tabulaHastaCaja(PRO_CHKMANUAL& w, int i)
    {
        for (int n = 0; n < 20 && !enCaja(w, i) && w.nGrid1->isRowEdit(); ++n) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return enCaja(w, i);
    }
    // Tabs through the edit frame until the row edit ends.
    static void tabulaHastaTerminar(PRO_CHKMANUAL& w)
    {
        for (int i = 0; i < 30 && w.nGrid1->isRowEdit(); ++i) {
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f ? f : static_cast<QWidget*>(&w), Qt::Key_Tab);
        }
    }
};

TEST_P(EditorVentana, OpensOnTheLastEmployeeAndSavesATypedDay)
{
    dia(10, kLunes, 7551, 0, 0, 17051, 1);
    exec("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = NULL");
    PRO_CHKMANUAL w;
    w.resize(1300, 800);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.empleado(), 10);
    EXPECT_EQ(w.slblNombre->Caption(), QStringLiteral("PEREZ LOPEZ JUAN"));
    EXPECT_TRUE(w.lbVigente->isVisible()); // a null active flag reads as terminated
    ASSERT_EQ(w.nGrid1->Rows(), 7);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, E::cEnt1).toString(), QStringLiteral("0755"));
    EXPECT_EQ(w.nGrid1->RowColor(7), E::kColorDescanso);
    EXPECT_TRUE(w.lblAnt->Caption().startsWith(QStringLiteral("Antigüedad ")));
    // the cost centre is named by its own key ("01"), the department by the pair
    EXPECT_EQ(w.lblCtos->Caption(), QStringLiteral("     Ccto.:  001 PLANTA"));
    EXPECT_EQ(w.lblDepto->Caption(), QStringLiteral("Depto.:  001 A"));

    // Row 1 in the edit frame: a new first entry typed, then Tab to the end of the frame.
    w.nGrid1->setFocus();
    w.nGrid1->setRow(1);
    ASSERT_TRUE(w.nGrid1->RequestEdit(1));
    ASSERT_TRUE(w.nGrid1->isRowEdit());
    EXPECT_EQ(w.nText1[6]->Text().toString(), QStringLiteral("1705"));
    w.nText1[3]->setFocus();
    const auto enEntrada = [&w] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w.nText1[3] || w.nText1[3]->isAncestorOf(f));
    };
    QTRY_VERIFY(enEntrada());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0815"));
    tabulaHastaTerminar(w);
    EXPECT_FALSE(w.nGrid1->isRowEdit());
    EXPECT_EQ(w.nGrid1->TextMatrix(1, E::cMarca).toString(), QStringLiteral("1"));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, E::cEnt1).toString(), QStringLiteral("0815"));
    EXPECT_TRUE(w.nBarra1->Modificado());

    QString sql;
    int upd = 1;
    bool cancel = false;
    w.nBarra1_Grabar(sql, upd, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 8152);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_TipoMov = 11 AND Aud_Hora = 8151"), 1);

    // Leaving the frame for another control ends the edit keeping what was typed.
    w.nGrid1->setFocus();
    w.nGrid1->setRow(2);
    ASSERT_TRUE(w.nGrid1->RequestEdit(2));
    w.nText1[3]->setFocus();
    const auto enEntrada2 = [&w] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == w.nText1[3] || w.nText1[3]->isAncestorOf(f));
    };
    QTRY_VERIFY(enEntrada2());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0900"));
    w.ntxtEmpCve->setFocus();
    QTRY_VERIFY(!w.nGrid1->isRowEdit());
    EXPECT_EQ(w.nGrid1->TextMatrix(2, E::cEnt1).toString(), QStringLiteral("0900"));
    EXPECT_EQ(w.editor().dia(2).texto(E::cMarca), QStringLiteral("1"));

    // The space key marks the late day's lateness as justified.
    w.nGrid1->setFocus();
    w.nGrid1->setRow(1);
    QTest::keyClick(w.nGrid1->surface(), Qt::Key_Space);
    EXPECT_EQ(contar("SELECT Reg_Justificado FROM [REGISTRO RETARDOS JUSTIFICADOS] WHERE REG_EMPCVE = 10"), 1);
    EXPECT_TRUE(w.nGrid1->TextMatrix(1, E::cRJ).toBool());

    // The record bar never deletes the employee; closing keeps him for the next opening.
    bool baja = false;
    emit w.nBarra1->Baja(baja);
    EXPECT_TRUE(baja);
    w.close();
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CHKMAN"), 1).trimmed(), QStringLiteral("10"));
}

// A key typed into "Clave empleado" loads that employee's week at once: the name, the grid and
// the record bar all follow the key shown.
TEST_P(EditorVentana, ATypedKeyLoadsItsEmployee)
{
    exec("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NTURNO, NCCTO, NDEP, NVIGENTE, NDIASDESC, NEMPFECA) "
         "VALUES (11, 'GARCIA/RUIZ/ANA', 1001, 1, 1, 1, 1, 'NNNNNNS', ?)",
         {Sql::fechaParam(QDate(2020, 1, 6))});
    dia(10, kLunes, 7551, 0, 0, 17051, 1);
    dia(11, kLunes, 7001, 0, 0, 16001, 1);
    PRO_CHKMANUAL w;
    mostrar(w);
    ASSERT_EQ(w.empleado(), 10);
    w.ntxtEmpCve->setFocus();
    QTRY_VERIFY(w.ntxtEmpCve->isEditing());
    w.ntxtEmpCve->editBox()->selectAll();
    QTest::keyClicks(w.ntxtEmpCve->editBox(), QStringLiteral("11"));
    QTest::keyClick(w.ntxtEmpCve->editBox(), Qt::Key_Return);
    EXPECT_EQ(w.empleado(), 11);
    EXPECT_EQ(w.nBarra1->Registro(), 11);
    EXPECT_EQ(w.slblNombre->Caption(), QStringLiteral("GARCIA RUIZ ANA"));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, E::cEnt1).toString(), QStringLiteral("0700"));
    EXPECT_FALSE(w.nBarra1->Modificado());
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

TEST_P(EditorVentana, WithoutTheRightToModify)
{
    denegarDerecho3(5);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5));
    Usuario().SET_IPNO(1, 10);
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CHKMAN"), QStringLiteral("10"), 5);
    PRO_CHKMANUAL w;
    EXPECT_EQ(w.nGrid1->Rows(), 7);
    for (nButton* b : w.mButton) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(w.btnReprocesa[5]->isEnabled());
}

TEST_P(EditorVentana, PeriodButtonsStayWithinTheYear)
{
    exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, 9, 'Semana 9', 2, ?, ?)",
         {Sql::fechaParam(kLunes.addDays(-7)), Sql::fechaParam(kLunes.addDays(-1))});
    PRO_CHKMANUAL w;
    w.nButton1_Click(0);
    EXPECT_EQ(Usuario().NOMINA_IPNO(1), 9);
    EXPECT_EQ(w.editor().inicio(), kLunes.addDays(-7));
    EXPECT_EQ(w.nlblSemana->Caption(), QStringLiteral("Semana 9"));
    // The last period number caps the next button.
    const int ultimo = Usuario().IPNOMAX(1);
    Usuario().SET_IPNO(1, ultimo);
    w.nButton1_Click(1);
    EXPECT_EQ(Usuario().NOMINA_IPNO(1), ultimo);
}

TEST_P(EditorVentana, GridTakingTheFocusShowsTheDetailsOfItsCurrentRow)
{
    const QDate miercoles = kLunes.addDays(2);
    dia(10, miercoles, 8001, 0, 0, 17001, 1);
    audit(10, QDateTime(miercoles, QTime(8, 0, 5)), 1, miercoles, 8001);
    // The employee's photo, from the employee file's folder.
    QTemporaryDir fotos;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(fotos.filePath(QStringLiteral("10.JPG")), "JPG"));
    RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path(), 0);
    PRO_CHKMANUAL w;
    mostrar(w);
    EXPECT_FALSE(w.sFoto->pixmap().isNull());
    EXPECT_EQ(w.nGrid2->Rows(), 0); // row 1's log is empty
    w.ntxtEmpCve->setFocus();
    QTRY_VERIFY(w.ntxtEmpCve->hasFocus() || w.ntxtEmpCve->isAncestorOf(QApplication::focusWidget()));
    // The current row moved without a click: the grid's focus shows that row's day.
    w.nGrid1->setRow(3);
    EXPECT_EQ(w.nGrid2->Rows(), 0);
    w.nGrid1->setFocus();
    QTRY_COMPARE(w.nGrid2->Rows(), 1L);
    EXPECT_EQ(w.nGrid2->TextMatrix(1, 2).toString(), QStringLiteral("Reloj-Entrada"));
    EXPECT_EQ(w.nGrid2->TextMatrix(1, 4).toString(), QStringLiteral("0800"));
}

TEST_P(EditorVentana, ErrorsGoToTheReporterUnderTheHandlersNames)
{
    dia(10, kLunes, 8152, 0, 0, 17052, 1); // late
    PRO_CHKMANUAL w;
    mostrar(w);
    ASSERT_GT(w.nGrid1->TextMatrix(1, E::cRetardo).toInt(), 0);
    capturarErrores();
    rechazaAltas(QStringLiteral("REGISTRO RETARDOS JUSTIFICADOS"));
    w.nGrid1_DblClick(1);
    w.nGrid1->setFocus();
    w.nGrid1->setRow(1);
    QTest::keyClick(w.nGrid1->surface(), Qt::Key_Space);
    EXPECT_FALSE(w.nGrid1->TextMatrix(1, E::cRJ).toBool()); // the grid shows what is stored
    EXPECT_EQ(rutinas(), (QStringList{QStringLiteral("PRO_CHKMANUAL.nGrid1_DblClick"), QStringLiteral("PRO_CHKMANUAL.nGrid1_KeyDown")}));
}

TEST_P(EditorVentana, AHistoryRowWhoseDeletionCannotBeLoggedStays)
{
    dia(10, kLunes, 8152, 0, 0, 17052, 1);
    audit(10, QDateTime(kLunes, QTime(9, 0)), 11, kLunes, 8152);
    PRO_CHKMANUAL w;
    ASSERT_EQ(w.nGrid2->Rows(), 1);
    capturarErrores();
    rechazaAltas(QStringLiteral("Auditoria Procesos"));
    boxes().queue(kv::vbYes);
    w.nGrid2_Delete(1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 10"), 1);
    EXPECT_EQ(w.nGrid2->Rows(), 1);
    EXPECT_EQ(rutinas(), QStringList{QStringLiteral("tBitacora.Grabar")});
}

// The row editor keeps the hours' two decimals: 71 minutes past the shift's end are 1.18 hours
// of overtime in its box as in the grid, so leaving the row untouched changes nothing.
TEST_P(EditorVentana, RowEditorKeepsTheHoursTwoDecimals)
{
    dia(10, kLunes, 7551, 0, 0, 18111, 1);
    PRO_CHKMANUAL w;
    mostrar(w);
    ASSERT_DOUBLE_EQ(w.nGrid1->TextMatrix(1, E::cExtras).toDouble(), 1.18);
    w.nGrid1->setFocus();
    w.nGrid1->setRow(1);
    ASSERT_TRUE(w.nGrid1->RequestEdit(1));
    nText* extras = w.nText1[size_t(E::cExtras - 1)];
    EXPECT_DOUBLE_EQ(extras->Text().toDouble(), 1.18);
    EXPECT_EQ(extras->FormatText(), QStringLiteral("1.18"));
    nText* permiso = w.nText1[size_t(E::cTiempoPer - 1)];
    EXPECT_EQ(permiso->Num2Str(12.345), QStringLiteral("12.34"));
    tabulaHastaTerminar(w);
    EXPECT_FALSE(w.nGrid1->isRowEdit());
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(1, E::cExtras).toDouble(), 1.18);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, E::cMarca).toString(), QString());
    EXPECT_FALSE(w.nBarra1->Modificado());
}

// A typed exit shows its overtime in the row editor as the saved row shows it: minutes past the
// shift's end whose hours cut and rounded to two decimals differ (91 minutes: 1.5166 h) read the
// same before and after "Grabar", in hours and in minutes, value and text alike ("91", not "91.00").
TEST_P(EditorVentana, TypedExitShowsTheOvertimeTheSavedRowShows)
{
    dia(10, kLunes, 7551, 0, 0, 17051, 1);
    PRO_CHKMANUAL w;
    mostrar(w);
    const struct {
        const char* salida;
        bool minutos;
        const char* mostrado;
    } casos[] = {{"1831", false, "1.52"}, {"1843", false, "1.72"}, {"1811", false, "1.18"}, {"1831", true, "91"}, {"1810", true, "70"}};
    nText* extras = w.nText1[size_t(E::cExtras - 1)];
    nText* salida = w.nText1[size_t(E::cSal2 - 1)];
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.salida) + (c.minutos ? " min" : " h"));
        if (w.nCheck3->Value() != c.minutos) {
            w.nCheck3->setValue(c.minutos);
            w.nCheck3_Click();
        }
        w.nGrid1->setFocus();
        w.nGrid1->setRow(1);
        ASSERT_TRUE(w.nGrid1->RequestEdit(1));
        salida->setFocus();
        QTRY_VERIFY(QApplication::focusWidget() == salida || salida->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.salida));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(extras->Text().toString(), QString::fromLatin1(c.mostrado));
        EXPECT_EQ(extras->FormatText(), QString::fromLatin1(c.mostrado));
        if (c.minutos && QString::fromLatin1(c.salida) == QLatin1String("1831"))
            kvtest::foto(QStringLiteral("PRO_CHKMANUAL-extras-en-minutos"), &w);
        tabulaHastaTerminar(w);
        ASSERT_FALSE(w.nGrid1->isRowEdit());
        QString sql;
        int upd = 1;
        bool cancel = false;
        w.nBarra1_Grabar(sql, upd, cancel);
        ASSERT_FALSE(cancel);
        EXPECT_EQ(valor(10, kLunes, "REG_SALIDA2"), QString::fromLatin1(c.salida).toInt() * 10 + 2);
        EXPECT_EQ(w.nGrid1->TextMatrix(1, E::cExtras).toString(), QString::fromLatin1(c.mostrado));
        EXPECT_EQ(w.nGrid1->FormatText(1, E::cExtras), QString::fromLatin1(c.mostrado));
        // the saved day as the window reads it again
        PRO_CHKMANUAL otra;
        mostrar(otra);
        EXPECT_EQ(otra.nGrid1->TextMatrix(1, E::cExtras).toString(), QString::fromLatin1(c.mostrado));
        EXPECT_EQ(otra.lblHE->Caption(), QString::fromLatin1(c.mostrado));
        otra.close();
        mostrar(w);
    }
}

// Enter opens the day's row editor over the grid: each box stands under its column's heading, as
// wide as the column, and what the clerk types under "Salida" is the day's exit.
TEST_P(EditorVentana, RowEditorBoxesStandUnderTheirHeadings)
{
    dia(10, kLunes, 7551, 0, 0, 17051, 1);
    PRO_CHKMANUAL w;
    mostrar(w);
    w.nGrid1->setFocus();
    w.nGrid1->setRow(1);
    QTest::keyClick(w.nGrid1->surface(), Qt::Key_Return);
    ASSERT_TRUE(w.nGrid1->isRowEdit());
    kvtest::foto(QStringLiteral("PRO_CHKMANUAL-editor"), &w);
    const nHeader* h = w.nGrid1->header();
    QWidget* bajoSalida = nullptr;
    int cajas = 0;
    for (int c = E::cFechaTxt; c <= E::cM; ++c) {
        QWidget* caja = c == E::cFechaTxt ? static_cast<QWidget*>(w.ntxtDia) : w.nText1[size_t(c - 1)];
        const QString titulo = w.nGrid1->ColHeader(c);
        ASSERT_EQ(caja->isVisible(), w.nGrid1->ColVisible(c)) << c;
        if (!caja->isVisible()) continue;
        ++cajas;
        const HeaderItem& it = h->item(c);
        const int izq = h->mapToGlobal(QPoint(it.Left - h->Offset(), 0)).x();
        const QRect r(caja->mapToGlobal(QPoint(0, 0)), caja->size());
        EXPECT_EQ(r.left(), izq) << titulo.toStdString();
        EXPECT_EQ(r.width(), it.Width) << titulo.toStdString();
        EXPECT_EQ(h->headerAt(QPoint(h->mapFromGlobal(r.center()).x(), h->height() / 2)), c) << titulo.toStdString();
        if (titulo == QLatin1String("Salida")) bajoSalida = caja;
    }
    EXPECT_EQ(cajas, 16); // every shown column up to "M"; the hidden date has no box
    ASSERT_TRUE(bajoSalida);

    // The box under "Salida", clicked and typed, changes the exit: the click keeps the row editor open.
    QTest::mouseClick(bajoSalida, Qt::LeftButton, {}, bajoSalida->rect().center());
    ASSERT_TRUE(w.nGrid1->isRowEdit());
    QTRY_VERIFY(QApplication::focusWidget() && (QApplication::focusWidget() == bajoSalida || bajoSalida->isAncestorOf(QApplication::focusWidget())));
    auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(campo);
    campo->selectAll();
    QTest::keyClicks(campo, QStringLiteral("1800"));
    tabulaHastaTerminar(w);
    EXPECT_FALSE(w.nGrid1->isRowEdit());
    EXPECT_EQ(w.nGrid1->TextMatrix(1, E::cSal2).toString(), QStringLiteral("1800"));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, E::cEnt2).toString(), QString());
    EXPECT_EQ(w.nGrid1->TextMatrix(1, E::cEnt1).toString(), QStringLiteral("0755"));
}

// The day's account typed by keys, a level a box as the company's format splits it, with the row
// still open when the clerk clicks the bar's "Grabar": the day keeps that cost centre and
// department.
TEST_P(EditorVentana, AnAccountTypedByKeysIsStoredWithTheDay)
{
    dia(10, kLunes, 7551, 0, 0, 17051, 1);
    exec("INSERT INTO [CATALOGO CENTROS DE COSTOS] (CCTO_ID, NIVEL, ICDNOM) VALUES ('03', 1, 'PLANTA'), ('03 04', 2, 'EMPAQUE')");
    ASSERT_GT(NewModule::AddCatalogo(QStringLiteral("CCDP,CATALOGO CENTROS DE COSTOS|CCTO_ID,8|ICDNOM,30")), 0);
    struct Quita {
        ~Quita() { NewModule::shared().gCatalogos.clear(); }
    } quita;
    PRO_CHKMANUAL w;
    mostrar(w);
    ASSERT_TRUE(abreRenglon(w.nGrid1, 1));
    ASSERT_TRUE(tabulaHastaCaja(w, 11));
    tecleaAqui(QStringLiteral("03\t04"));
    EXPECT_EQ(w.nText1[11]->Text().toString().simplified(), QStringLiteral("03 04")) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
    // the last box typed and not left
    ASSERT_TRUE(tabulaHastaCaja(w, 15));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QTest::mouseClick(w.nBarra1, Qt::LeftButton, {}, w.nBarra1->buttonRect(10).center());
    QApplication::processEvents();
    EXPECT_FALSE(w.nGrid1->isRowEdit());
    EXPECT_EQ(valor(10, kLunes, "REG_CCTO"), 3);
    EXPECT_EQ(valor(10, kLunes, "REG_DEPTO"), 4);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, E::cCuenta).toString().simplified(), QStringLiteral("03 04"));
}

// A day without a row filled by keys, its exit still open at "Grabar": the punch log holds the
// punches typed and nothing for the canteen counts nobody touched.
TEST_P(EditorVentana, AHandFilledDayLogsOnlyWhatWasTyped)
{
    dia(10, kLunes, 7551, 0, 0, 17051, 1); // Tuesday has no row
    PRO_CHKMANUAL w;
    mostrar(w);
    ASSERT_TRUE(abreRenglon(w.nGrid1, 2));
    ASSERT_TRUE(tabulaHastaCaja(w, 3));
    tecleaAqui(QStringLiteral("0800"));
    ASSERT_TRUE(tabulaHastaCaja(w, 6));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1700"));
    QTest::mouseClick(w.nBarra1, Qt::LeftButton, {}, w.nBarra1->buttonRect(10).center());
    QApplication::processEvents();
    const QDate martes = kLunes.addDays(1);
    EXPECT_EQ(valor(10, martes, "REG_ENTRADA1"), 8002);
    EXPECT_EQ(valor(10, martes, "REG_SALIDA2"), 17002);
    QStringList tipos;
    for (nRecordset rs = cnn().open(QStringLiteral("SELECT Aud_TipoMov FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 10 AND "
                                                   "Aud_FechaProc = ? ORDER BY Aud_TipoMov"),
                                    {martes});
         !rs.eof(); rs.moveNext())
        tipos << QString::number(rs.toLong(QStringLiteral("Aud_TipoMov")));
    EXPECT_EQ(tipos.join(QLatin1Char(' ')), QStringLiteral("11 14"));
}

KV_DB_TEST_SUITE(EditorVentana);

} // namespace
} // namespace kvtest
