// The rule catalogue window offscreen on both engines: what a save writes, how a stored rule is
// shown, the formula check, the refused filters, the grouper picker, switch-all and the print.
#include "test_captura_fixture.h"

#include "common/Teclea.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "payroll/reglas/PRO_CATREGLAS.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

using kv::payroll::PRO_CATREGLAS;

namespace {

// Lends the test's connection to the shared NewModule and opens a user session before a test, and
// takes both back afterwards. A test then drives a real PRO_CATREGLAS: mostrar() puts a rule on
// the window, the boxes are filled by code or by keys, the bar saves, and fila() reads the stored
// row back as one text. The shared connection, the session and the picker callback outlive the
// window, so whatever a test or SetUp() installs there has to be undone in TearDown().
class CatalogoReglasTest : public kvtest::CapturaTest {
protected:
    void SetUp() override
    {
        kvtest::CapturaTest::SetUp();
        // A skip raised in the base SetUp() returns from that function only, so without this test
        // the lines below would run with no database behind them.
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        kvtest::usuariosConDerechos(cnn());
        // Opened last, once the connection is lent and the users are prepared. A failure here is
        // fatal, and the framework then leaves out the test body.
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    }
    void TearDown() override
    {
        // The callback is static and would reach the next test. It is emptied here rather than in
        // the test because TearDown() also runs when an ASSERT has left the body early.
        PRO_CATREGLAS::setSelector({});
        Usuario().USUARIO_CLOSE();
        NewModule::shared().gCnn = nullptr;
        kvtest::CapturaTest::TearDown();
    }
    // Reads the named columns of one rule, joined with bars. An empty column leaves its bar in
    // place, while a missing row or a failed query gives an empty text, so a comparison with real
    // values fails. The rule number is bound but the column list goes into the SQL as it is, so
    // pass literals.
    QString fila(int regla, const QString& campos)
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM [CATALOGO REGLAS] WHERE Reg_Cve = ?"), {regla});
        QStringList l;
        if (rs.ok() && !rs.eof())
            for (int c = 0; c < rs.fieldCount(); ++c) l << rs.value(c).toString();
        return l.join(QLatin1Char('|'));
    }
    static void mostrar(PRO_CATREGLAS& w, int regla)
    {
        // Going through 0 makes the next call a change of number even when the bar already stands
        // on that rule, as when rule 5 is shown again after its save.
        w.barra()->setRegistro(0);
        w.barra()->setRegistro(regla);
        w.nText1[0]->setText(regla);
    }
};

TEST_P(CatalogoReglasTest, ANewRuleSavesAllForBlankFiltersAndItsFlags)
{
    PRO_CATREGLAS w;
    w.show();
    mostrar(w, 5);
    // isVisibleTo() tells whether the label would show if the window did, so the answer does not
    // depend on a real screen.
    EXPECT_TRUE(w.slblAlta->isVisibleTo(&w));
    EXPECT_FALSE(w.btnReglas[1]->isEnabled());
    w.nText1[14]->setText(QStringLiteral("BONO"));
    w.nText1[12]->setText(QStringLiteral("99 - 100"));
    w.nText1[13]->setListIndex(3);
    w.lstCondicion->setEnabled(true);
    // Items 0 and 16 give the two ends of the stored flags: letter k belongs to item k, S for
    // selected and N for not, hence an S, fifteen N and an S below.
    w.lstCondicion->item(0)->setSelected(true);
    w.lstCondicion->item(16)->setSelected(true);
    w.barra()->setModificado(true);
    ASSERT_TRUE(w.barra()->doSave()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    // Ten filters left blank are stored as T, but the weekdays stay empty, which is why the
    // expected text ends in a bar.
    EXPECT_EQ(fila(5, QStringLiteral("Reg_PerTipo, Reg_TraTipo, Reg_NomTipo, Reg_Ccto, Reg_DepCve, Reg_Clalab, Reg_PueCve, "
                                     "Reg_TurCve, Reg_EmpCve, Reg_TurAsisCve, Reg_DiaSemana")),
              QStringLiteral("T|T|T|T|T|T|T|T|T|T|"));
    // The closing I, C and T belong to choices this test never makes: they are what an untouched
    // new rule stores.
    EXPECT_EQ(fila(5, QStringLiteral("Reg_Desc, Reg_Formula, Reg_FormaApli, Reg_NoAplicaPara, Reg_BaseOper, Reg_PagarEn, Reg_PerTrab")),
              QStringLiteral("BONO|99 - 100|S|SNNNNNNNNNNNNNNNS|I|C|T"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = 8 AND INFO1 = 5"), 1);

    // shown again: "all" reads as empty boxes, the flags as selected items
    mostrar(w, 5);
    EXPECT_FALSE(w.slblAlta->isVisibleTo(&w));
    EXPECT_TRUE(w.btnReglas[1]->isEnabled());
    EXPECT_EQ(w.nText1[1]->storedText().toString(), QString());
    EXPECT_EQ(w.nText1[23]->storedText().toString(), QString());
    EXPECT_TRUE(w.lstCondicion->item(16)->isSelected());
    EXPECT_FALSE(w.lstCondicion->item(1)->isSelected());
    EXPECT_TRUE(w.lstCondicion->isEnabled());
    // 99 - 100 gives -1, the same number the formula check returns for a malformed text, so a
    // window that judged by the number alone would show the label here.
    EXPECT_FALSE(w.Label3->isVisibleTo(&w)); // -1 is a value, not an error
}

// The employee typed in "Núm. de empleado :" and left with Tab is the rule's; a text that is no
// selection is not saved.
TEST_P(CatalogoReglasTest, ATypedSelectionIsSavedAndARefusedOneIsNot)
{
    PRO_CATREGLAS w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Keys are sent to the application's focus widget, and there is none until the window is
    // active. The fatal check stops the test before the first key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    mostrar(w, 5);
    w.nText1[14]->setText(QStringLiteral("BONO"));
    w.nText1[12]->setText(QStringLiteral("99 - 100"));
    // Types into box 9 and leaves it with Tab. Entering with the Tab reason opens the editor, and
    // the keys go to whatever holds the focus then, which is not taken to be the box itself.
    // Clearing first matters on the second call, after the refused "5-". The ASSERT inside leaves
    // just the lambda, so the test goes on after it.
    const auto teclear = [&](const QString& texto) {
        w.nText1[9]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(w.nText1[9]->isEditing());
        w.nText1[9]->editBox()->clear();
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    teclear(QStringLiteral("5-"));
    // refused in the box; left by a click, the save refuses it as well
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("La selección de \"Núm. de empleado\" no es válida: escriba números o rangos "
                                                         "separados por comas (por ejemplo 1,3,5-12)."));
    w.nText1[14]->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // Emptied so that prompt 0 below can come from the save alone and not from the Tab before it.
    boxes().clear();
    w.barra()->setModificado(true);
    EXPECT_FALSE(w.barra()->doSave());
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("La selección de \"Núm. de empleado\" no es válida: escriba números o rangos "
                                                         "separados por comas (por ejemplo 1,3,5-12)."));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [CATALOGO REGLAS] WHERE Reg_Cve = 5"), 0);

    teclear(QStringLiteral("7"));
    w.barra()->setModificado(true);
    ASSERT_TRUE(w.barra()->doSave()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    // The employee filter changes from T to 7 while the payroll type beside it keeps its T.
    EXPECT_EQ(fila(5, QStringLiteral("Reg_NomTipo, Reg_EmpCve")), QStringLiteral("T|7"));
}

// "Aplicar en" typed by keys, left with Tab or still open at the bar's "Grabar": a concept of the
// catalogue is the rule's; one the catalogue lacks is refused by its number and no rule is
// stored paying another concept.
TEST_P(CatalogoReglasTest, AConceptTypedInApplyToIsStoredOrRefusedByName)
{
    exec("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (7, 'PERMISO CON GOCE')");
    kvtest::CierraModales cierra;
    struct Caso {
        const char* concepto;
        bool tab; // left with Tab before the save
        long guardado; // -1: nothing stored
    };
    // The same two numbers are tried both ways. The catalogue holds 7 and lacks 999, so the
    // outcome must depend on the number and not on how the box was left.
    const Caso casos[] = {{"7", true, 7}, {"7", false, 7}, {"999", true, -1}, {"999", false, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.concepto) + (c.tab ? " Tab" : " abierto"));
        // A row stored by the case before would hide a refusal, so the table is emptied and a new
        // window opened per case.
        exec("DELETE FROM [CATALOGO REGLAS]");
        boxes().clear();
        PRO_CATREGLAS w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        mostrar(w, 5);
        ASSERT_TRUE(kvtest::teclea(w.nText1[14], QStringLiteral("BONO")));
        ASSERT_TRUE(kvtest::teclea(w.nText1[12], QStringLiteral("99 - 100")));
        // A box on a page that is not selected is hidden and cannot take the focus, so the page
        // comes first.
        w.nTabStrip1->setTabSelected(4);
        QApplication::processEvents();
        if (c.tab) {
            ASSERT_TRUE(kvtest::teclea(w.nText1[18], QString::fromLatin1(c.concepto)));
        } else {
            // Here the text stays in an open editor, and the save has to take it from there.
            w.nText1[18]->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(kvtest::enFoco(w.nText1[18]));
            QTest::keyClicks(kvtest::foco(), QString::fromLatin1(c.concepto));
        }
        // A click on the bar instead of a call to doSave(), so the open editor meets the save as
        // it does under a user's hand.
        QTest::mouseClick(w.barra(), Qt::LeftButton, {}, w.barra()->buttonRect(10).center());
        QApplication::processEvents();
        if (c.guardado >= 0) {
            EXPECT_EQ(fila(5, QStringLiteral("Reg_IdConCve")), QString::number(c.guardado)) << boxes().prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(w.nlblConDesc->Caption(), QStringLiteral("PERMISO CON GOCE"));
        } else {
            EXPECT_EQ(contar("SELECT COUNT(*) FROM [CATALOGO REGLAS]"), 0);
            EXPECT_TRUE(boxes().prompts().join(QLatin1Char('|')).contains(QStringLiteral("999")))
                << boxes().prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(w.barra()->Modificado()) << "the rule waits for a concept";
        }
    }
}

TEST_P(CatalogoReglasTest, AStoredRuleShowsShortFlagsAndItsGroupers)
{
    // There is no grouper 1, so NSN showing PLANTA proves that letter n stands for grouper number
    // n and not for the nth row of the catalogue.
    exec("INSERT INTO [CATALOGO AGRUPADORES] (AGR_CVE, AGR_DESC) VALUES (2, 'PLANTA'), (3, 'OFICINA')");
    exec("INSERT INTO [CATALOGO REGLAS] (Reg_Cve, Reg_Desc, Reg_NoAplicaPara, Reg_FormaApli, ROPCAGRUPA, RAGRUPACION, Reg_PerTipo) "
         "VALUES (7, 'PREMIO', 'SNS', 'X', 1, 'NSN', '1,3')");
    PRO_CATREGLAS w;
    w.show();
    mostrar(w, 7);
    // The stored flags SNS are shorter than the list. Items past the third letter read as not
    // selected.
    for (int k = 0; k < PRO_CATREGLAS::kCondiciones; ++k) EXPECT_EQ(w.lstCondicion->item(k)->isSelected(), k == 0 || k == 2) << k;
    EXPECT_EQ(w.Text1->toPlainText(), QStringLiteral("02- PLANTA\n"));
    EXPECT_TRUE(w.btnAgrupa->isEnabled());
    EXPECT_EQ(w.nText1[1]->storedText().toString(), QStringLiteral("1,3"));

    // the picker's choice replaces the selection and marks the record changed
    PRO_CATREGLAS::setSelector([](QString& s, QWidget*) {
        // The picker receives the current selection by reference, changes it in place and returns
        // true to have it taken.
        EXPECT_EQ(s, QStringLiteral("NSN"));
        s = QStringLiteral("NSS");
        return true;
    });
    // Lowered first, so the mark found after the click can only come from the click.
    w.barra()->setModificado(false);
    w.btnAgrupa_Click();
    EXPECT_TRUE(w.barra()->Modificado());
    EXPECT_EQ(w.Text1->toPlainText(), QStringLiteral("02- PLANTA\n03- OFICINA\n"));
    ASSERT_TRUE(w.barra()->doSave());
    // The save also fills up the short flags: SNS becomes SNS and fourteen N, one letter per item.
    EXPECT_EQ(fila(7, QStringLiteral("RAGRUPACION, ROPCAGRUPA, Reg_NoAplicaPara")), QStringLiteral("NSS|1|SNSNNNNNNNNNNNNNN"));
}

TEST_P(CatalogoReglasTest, FormulaErrorOnlyForWhatCannotBeRead)
{
    PRO_CATREGLAS w;
    w.show();
    const struct {
        const char* formula;
        bool error;
    } casos[] = {
        {"99 - 100", false}, {"10 / 4", false}, {"   ", false}, {"2 +", true}, {"(1 + 2", true}, {"NADA * 2", true},
    };
    for (const auto& c : casos) {
        QVariant v = QString::fromLatin1(c.formula);
        bool cancel = false;
        // Emitting the signal runs the box's check without focus or keys. The handler works on v
        // and cancel themselves, so both can be read as soon as the emit returns.
        emit w.nText1[12]->Validar(v, cancel);
        EXPECT_FALSE(cancel) << c.formula; // never refused: the label only warns
        EXPECT_EQ(w.Label3->isVisibleTo(&w), c.error) << c.formula;
    }
}

TEST_P(CatalogoReglasTest, BoxChecksAndPayInMinimum)
{
    PRO_CATREGLAS w;
    for (int i = 1; i <= 9; ++i) {
        // The blanks around the 0 do not keep boxes 1 to 8 from refusing it.
        QVariant v = QStringLiteral(" 0 ");
        bool cancel = false;
        emit w.nText1[i]->Validar(v, cancel);
        EXPECT_EQ(cancel, i <= 8) << i; // an employee number 0 is accepted
    }
    w.nText1[15]->setText(5);
    for (const char* codigo : {"M", "U"}) {
        QVariant v = QString::fromLatin1(codigo);
        bool cancel = false;
        emit w.nText1[11]->Validar(v, cancel);
    }
    // After M and then U the 5 typed for the days must be gone, and the box must count as changed
    // as well.
    EXPECT_EQ(w.nText1[15]->storedText().toDouble(), 0.0);
    EXPECT_TRUE(w.nText1[15]->isModificado());
}

// The lists act on a choice typed by its first letters and left by Tab, not only on a mouse choice.
TEST_P(CatalogoReglasTest, ListChoicesTypedByLetterTakeEffect)
{
    kvtest::CierraModales cierra;
    PRO_CATREGLAS w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    mostrar(w, 5);
    struct Eleccion {
        int tab;
        int caja;
        const char* letra;
        QWidget* (*habilitado)(PRO_CATREGLAS&);
        bool esperado;
    };
    const auto dias = [](PRO_CATREGLAS& v) -> QWidget* { return v.nText1[15]; };
    const auto condicion = [](PRO_CATREGLAS& v) -> QWidget* { return v.nText1[16]; };
    // Within a pair the first choice enables the box and the second disables it, so the second row
    // proves a change and not just the starting state.
    const Eleccion elecciones[] = {
        {4, 11, "m", dias, true},       // "Con período mínimo de :"
        {4, 11, "f", dias, false},      // "Al Final del Mes"
        {2, 13, "t", condicion, true},  // "Aplicar siempre y cuando No tengan"
        {2, 13, "sin", condicion, false}, // "Sin condicion"
    };
    for (const Eleccion& e : elecciones) {
        SCOPED_TRACE(std::string("nText1_") + std::to_string(e.caja) + " " + e.letra);
        w.nTabStrip1->setTabSelected(e.tab);
        QApplication::processEvents();
        ASSERT_TRUE(kvtest::teclea(w.nText1[e.caja], QString::fromLatin1(e.letra)));
        EXPECT_EQ(e.habilitado(w)->isEnabled(), e.esperado);
    }
}

TEST_P(CatalogoReglasTest, SwitchAllAndPrint)
{
    // Rule 1 expired in 2020 and rule 2 has no end date. Switching all on must reach both,
    // whatever their validity.
    exec("INSERT INTO [CATALOGO REGLAS] (Reg_Cve, Reg_Desc, Reg_Activo, Reg_Vigencia, Reg_Formula, Reg_BaseOper, Reg_DepCve) "
         "VALUES (1, 'VENCIDA', 0, ?, 'DIAS * 2', 'I', '4-6'), (2, 'OTRA', 0, NULL, '', 'U', 'T')",
         {Sql::fechaParam(QDate(2020, 1, 31))});
    PRO_CATREGLAS w;
    w.btnReglas_Click(true);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [CATALOGO REGLAS] WHERE Reg_Activo = 1"), 2);
    w.btnReglas_Click(false);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [CATALOGO REGLAS] WHERE Reg_Activo = 1"), 0);
    exec("UPDATE [CATALOGO REGLAS] SET Reg_Activo = 1 WHERE Reg_Cve = 1");

    // With a handler that does nothing no preview has to be attended, and the finished pages are
    // read from the shared printer. The handler is static too, so it is emptied again after the
    // reading.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    PRO_CATREGLAS::Reporte();
    QStringList l;
    for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
    const QString texto = l.join(QLatin1Char('\n'));
    sPrinter::setPreviewHandler({});
    for (const char* s : {"Reporte catálogo de reglas", " Clave    Descripción                  Activa", "     1    VENCIDA",
                          "Si", "     2    OTRA", "Departamento : 4-6", "Vigente hasta 31/01/2020", "Base de operación I",
                          "Fórmula de cálculoDIAS * 2", "Condición de aplicaciónN"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
}

KV_DB_TEST_SUITE(CatalogoReglasTest);

} // namespace
