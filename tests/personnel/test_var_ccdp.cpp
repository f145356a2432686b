// The cost-centre and department window on both engines: keys by the company's format, the tree
// kept in step with the bar, what a save writes (the rotation key as typed), the refused new key,
// the read-only user and the key kept from one opening to the next.
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nBarraCuenta.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nCuenta.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/RegistroCore.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"
#include "personnel/VAR_CCDP.h"

#include <QListWidget>
#include <QTreeWidget>
#include <memory>

// Runs a table through both helpers: clave pads each number with zeros to the width of its group
// in the format, and a department of 0 leaves the second group out. With "9 9999", 3 and 12 give
// "3 0012"; with "9999", 5 and 0 give "0005".
TEST(VarCcdpClaves, KeysFollowTheFormatGroups)
{
    struct Caso {
        const char* formato;
        long cc, dep;
        const char* clave;
        int nivel;
    };
    const Caso casos[] = {
        {"", 1, 0, "01", 1},             // blank format: "99 99"
        {"  ", 1, 2, "01 02", 2},
        {"99 99", 12, 34, "12 34", 2},
        {"999 99", 7, 3, "007 03", 2},
        {"9 9999", 3, 12, "3 0012", 2},
        {"99 99", 123, 4, "123 04", 2}, // a number wider than its group is kept whole, never cut
        {"9999", 5, 0, "0005", 1},
    };
    for (const Caso& c : casos) {
        const QString k = VAR_CCDP::clave(c.cc, c.dep, QString::fromLatin1(c.formato));
        EXPECT_EQ(k, QString::fromLatin1(c.clave)) << c.formato << " " << c.cc << "/" << c.dep;
        // The level is taken from the finished key alone, without the format, so "0005" is level 1
        // although it has four digits, and "01 02" is level 2.
        EXPECT_EQ(VAR_CCDP::nivel(k), c.nivel) << c.clave;
    }
}

// Shift key k owns position k - 1 of a text that is 999 characters long. Of the six keys passed,
// 0, 1000 and -3 have no position and must be dropped without shifting the others, which leaves
// three S at 0, 11 and 998.
TEST(VarCcdpClaves, AllowedShiftTextHasOneCharacterPerShiftKey)
{
    const QString t = VAR_CCDP::textoTurnos({1, 12, 999, 0, 1000, -3});
    ASSERT_EQ(t.size(), 999);
    EXPECT_EQ(t.count(QLatin1Char('S')), 3);
    EXPECT_EQ(t.at(0), QLatin1Char('S'));
    EXPECT_EQ(t.at(11), QLatin1Char('S'));
    EXPECT_EQ(t.at(998), QLatin1Char('S'));
    // No shifts at all still gives the full 999 characters of N, not an empty text.
    EXPECT_EQ(VAR_CCDP::textoTurnos({}), QString(999, QLatin1Char('N')));
}

namespace {

// Fixture that holds one window at a time over a seeded database. SetUp puts the connection, the
// user and the company settings in place before a window exists, and TearDown takes the window
// away before it undoes them.
class VentanaCcdp : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        kv::Registro r;
        kv::core::registrar(r);
        kv::engine::registrar(r);
        kv::personnel::registrar(r);
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before the connection is used.
        if (IsSkipped()) return;
        // Set before the login and before any window is built; TearDown clears it again after both
        // are gone.
        NewModule::shared().gCnn = &cnn();
        kvtest::usuariosConDerechos(cnn()); // also cost centre 01 "PLANTA" with departments 01 01 "A" and 01 02 "B"
        // Cost centre 02 gets one fully configured department: rest days on the last two
        // positions, shift 2 allowed and rotation key 7. The reading test expects exactly these
        // values.
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM, ICDIADESC, CTURNOS2, CROLCVE) VALUES "
                            "('02', 1, 'ALMACEN', '', '', 0), ('02 01', 2, 'RECIBO', 'NNNNNSS', ?, 7)"),
             {VAR_CCDP::textoTurnos({2})});
        // Keys 1, 2 and 12 share digits, so a lookup by text instead of by number would confuse
        // them.
        for (int k : {1, 2, 12})
            exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre) VALUES (?, ?)"), {k, QStringLiteral("TURNO %1").arg(k)});
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        // With "C" the window shows its shift frame, which the reading test checks.
        ConfigEmpresa().TURNO_POR = QStringLiteral("C");
        ConfigEmpresa().CCDP_FMTO = QStringLiteral("99 99");
    }
    void TearDown() override
    {
        // The window goes first, while the user and the connection it was opened with still exist.
        w.reset();
        Usuario().USUARIO_CLOSE();
        // The setting lives outside the fixture, so it is emptied here to keep it from reaching
        // the next test.
        ConfigEmpresa().TURNO_POR.clear();
        NewModule::shared().gCnn = nullptr;
        DbTest::TearDown();
    }
    // A negative result from execute means failure, and the message carries both the statement and
    // the engine's own text. The assertion leaves only this helper, so the calling test goes on
    // with the failure recorded.
    void exec(const QString& sql, const QVariantList& p = {})
    {
        ASSERT_GE(cnn().execute(sql, p), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
    }
    // Reads one column straight from the table, past the window and the cache, so a test sees what
    // was really stored. A column name cannot be a bound parameter and is pasted into the
    // statement, so pass literals only; the key is bound.
    QVariant campo(const char* col, const char* clave)
    {
        return cnn().scalar(QStringLiteral("SELECT %1 FROM [Catalogo Centros de Costos] WHERE CCTO_ID = ?").arg(QString::fromLatin1(col)),
                            {QString::fromLatin1(clave)});
    }
    // Finds a shift's row by the number in its first three characters, so 1 does not match 12.
    // Returns null when the shift is not listed.
    QListWidgetItem* turno(int clave)
    {
        for (int i = 0; i < w->turnos()->count(); ++i)
            if (RutinasAsistencia::lVal(w->turnos()->item(i)->text().left(3)) == clave) return w->turnos()->item(i);
        return nullptr;
    }
    // Root texts in the order shown, so a comparison checks the sorting as well as the content.
    QStringList raices()
    {
        QStringList r;
        for (int i = 0; i < w->arbol()->topLevelItemCount(); ++i) r << w->arbol()->topLevelItem(i)->text(0);
        return r;
    }
    // Replaces the current window; the new one is built before the old one is destroyed. Without a
    // key vupsi is not called, and the window stays on whatever it chose for itself, which the
    // test of the kept key relies on.
    void abrir(const QString& clave = QString())
    {
        w = std::make_unique<VAR_CCDP>();
        if (!clave.isEmpty()) w->vupsi(clave);
    }
    std::unique_ptr<VAR_CCDP> w;
};

TEST_P(VentanaCcdp, TreeFollowsTheBar)
{
    abrir();
    // roots by name, each with the first group of its key
    EXPECT_EQ(raices(), (QStringList{QStringLiteral("02-ALMACEN"), QStringLiteral("01-PLANTA")}));
    EXPECT_EQ(w->arbol()->topLevelItem(1)->childCount(), 0) << "departments are read on first expansion";
    // Going to a department has to load its cost centre's branch first and then select the node,
    // whose text is the last group of the key and the name.
    w->vupsi(QStringLiteral("01 02"));
    EXPECT_EQ(w->barra()->Cuenta(), QStringLiteral("01 02"));
    EXPECT_EQ(w->descripcion()->Text().toString(), QStringLiteral("B"));
    ASSERT_NE(w->arbol()->currentItem(), nullptr);
    EXPECT_EQ(w->arbol()->currentItem()->text(0), QStringLiteral("02-B"));
    EXPECT_EQ(w->arbol()->topLevelItem(1)->childCount(), 2);
    // a department added after its cost centre was opened shows when it is first read
    exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES ('01 03', 2, 'C')"));
    w->vupsi(QStringLiteral("01 03"));
    ASSERT_NE(w->arbol()->currentItem(), nullptr);
    EXPECT_EQ(w->arbol()->currentItem()->text(0), QStringLiteral("03-C"));
    // The branch had already been read with two nodes, so three means the new one was added once
    // and the others were not repeated.
    EXPECT_EQ(w->arbol()->topLevelItem(1)->childCount(), 3);
    // a click on a node moves the bar
    emit w->arbol()->itemClicked(w->arbol()->topLevelItem(0), 0);
    EXPECT_EQ(w->barra()->Cuenta(), QStringLiteral("02"));
    EXPECT_TRUE(w->deptos()->isEnabled()) << "a cost centre offers the copy to its departments";
    EXPECT_FALSE(w->dia(0)->isEnabled()) << "a cost centre's settings are not edited";
}

TEST_P(VentanaCcdp, ReadsTheDepartmentsSettings)
{
    abrir(QStringLiteral("02 01"));
    EXPECT_FALSE(w->marcoTurnos()->isHidden()) << "shifts come from the cost centre";
    // The stored text 'NNNNNSS' has one character a day, so only positions 5 and 6 are rest days.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(w->dia(i)->Value(), i >= 5) << i;
    ASSERT_NE(turno(2), nullptr);
    EXPECT_EQ(turno(2)->checkState(), Qt::Checked);
    EXPECT_EQ(turno(12)->checkState(), Qt::Unchecked);
    // the stored rotation key shows with its box ticked
    EXPECT_TRUE(w->usarRoles()->Value());
    EXPECT_EQ(RutinasAsistencia::lVal(w->rol()->Text().toString()), 7);
    EXPECT_FALSE(w->barra()->Modificado()) << "reading checks shifts without marking the record";
    // with no authorised supervisor the list says everyone
    EXPECT_EQ(w->usuarios()->count(), 1);
    EXPECT_EQ(w->usuarios()->item(0)->text(), QStringLiteral("0  TODOS"));
    w->vupsi(QStringLiteral("01 02"));
    QStringList sup;
    for (int i = 0; i < w->usuarios()->count(); ++i) sup << w->usuarios()->item(i)->text();
    EXPECT_EQ(sup, QStringList{QStringLiteral("1  ADMIN")}) << "user 2 has no row";
    // The rotation key 7 of the department shown before must not stay behind after the move.
    EXPECT_FALSE(w->usarRoles()->Value());
}

TEST_P(VentanaCcdp, SaveWritesTheSettingsAndTheRotationKeyAsTyped)
{
    // The cache is loaded before the save, so the lookup further down proves that the save
    // refreshed it and not that it was first read afterwards.
    CacheCCostos().Leer();
    abrir(QStringLiteral("01 01"));
    w->dia(0)->setValue(true);
    // The value and its modified flag are set separately here, in place of a user's click on the
    // box.
    w->dia(0)->setModificado(true);
    turno(12)->setCheckState(Qt::Checked);
    w->usarRoles()->setValue(true);
    w->rol()->setText(QStringLiteral("12"));
    w->descripcion()->setText(QStringLiteral("ENSAMBLE"));
    w->descripcion()->setModificado(true);
    // Nothing in the test marked the bar itself; the edits to the controls have to reach it.
    EXPECT_TRUE(w->barra()->Modificado());
    ASSERT_TRUE(w->barra()->doSave()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(campo("CROLCVE", "01 01").toInt(), 12);
    EXPECT_EQ(campo("ICDNOM", "01 01").toString(), QStringLiteral("ENSAMBLE"));
    EXPECT_EQ(campo("ICDIADESC", "01 01").toString(), QStringLiteral("SNNNNNN"));
    EXPECT_EQ(campo("CTURNOS2", "01 01").toString(), VAR_CCDP::textoTurnos({12}));
    EXPECT_EQ(campo("CSUPERVI", "01 01").toString(), QStringLiteral("NNS")) << "supervisors' text is not this window's";
    EXPECT_EQ(campo("ICDNOM", "01 02").toString(), QStringLiteral("B"));
    // the session's cost-centre cache took the new row
    ASSERT_TRUE(CacheCCostos().Buscar(1, 1));
    EXPECT_EQ(CacheCCostos().m_CROLCVE, 12);
    EXPECT_EQ(CacheCCostos().m_ICDIADESC, QStringLiteral("SNNNNNN"));

    // reopened, the key reads back; unticking the box stores no rotation
    abrir(QStringLiteral("01 01"));
    EXPECT_TRUE(w->usarRoles()->Value());
    EXPECT_EQ(RutinasAsistencia::lVal(w->rol()->Text().toString()), 12);
    w->usarRoles()->setValue(false);
    // Here the bar is marked by hand, so that the save has a changed record to write.
    w->barra()->setModificado(true);
    ASSERT_TRUE(w->barra()->doSave()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(campo("CROLCVE", "01 01").toInt(), 0);
    EXPECT_EQ(campo("ICDIADESC", "01 01").toString(), QStringLiteral("SNNNNNN")) << "untouched days are not rewritten";

    // a key beyond the column is refused, not cut
    w->usarRoles()->setValue(true);
    w->rol()->setText(QStringLiteral("300"));
    // Emptied so that the count below covers the refused save alone.
    boxes().clear();
    EXPECT_FALSE(w->barra()->doSave());
    EXPECT_EQ(boxes().prompts().size(), 1);
    // The column still holds the 0 from the save before, so no part of 300 was written.
    EXPECT_EQ(campo("CROLCVE", "01 01").toInt(), 0);
}

TEST_P(VentanaCcdp, CopyToDepartmentsAppliesTheCostCentresSettingsOnYesOnly)
{
    // Gives the cost centre a value of its own in each column the copy is checked on.
    exec(QStringLiteral("UPDATE [Catalogo Centros de Costos] SET ICDIADESC = 'SNNNNNS', CTURNOS2 = ?, CROLCVE = 4, CTOPECHECADA = 1, "
                        "CTOPEMINUTOS = 15 WHERE CCTO_ID = '01'"),
         {VAR_CCDP::textoTurnos({12})});
    // '011' begins with the same characters as '01'. A copy that matched departments by the bare
    // prefix, without the separator, would also overwrite '011 01'.
    exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM, ICDIADESC) VALUES ('011', 1, 'OTRO', 'NNNNNNN'), "
                        "('011 01', 2, 'OTRO A', 'NNNNNNN')"));
    abrir(QStringLiteral("01"));
    ASSERT_TRUE(w->deptos()->isEnabled());
    // The answer must be queued before the click, because the question is asked and answered
    // inside nDeptos_Click.
    boxes().queue(NewModule::vbNo);
    w->nDeptos_Click();
    // A null column and an empty one both read as an empty text, so this passes as long as nothing
    // was copied.
    EXPECT_EQ(campo("ICDIADESC", "01 01").toString(), QString());
    boxes().queue(NewModule::vbYes);
    w->nDeptos_Click();
    for (const char* k : {"01 01", "01 02"}) {
        EXPECT_EQ(campo("ICDIADESC", k).toString(), QStringLiteral("SNNNNNS")) << k;
        EXPECT_EQ(campo("CTURNOS2", k).toString(), VAR_CCDP::textoTurnos({12})) << k;
        EXPECT_EQ(campo("CROLCVE", k).toInt(), 4) << k;
        EXPECT_EQ(campo("CTOPEMINUTOS", k).toInt(), 15) << k;
    }
    EXPECT_EQ(campo("ICDNOM", "01 02").toString(), QStringLiteral("B")) << "names stay";
    EXPECT_EQ(campo("ICDIADESC", "011 01").toString(), QStringLiteral("NNNNNNN")) << "another cost centre's department";
}

TEST_P(VentanaCcdp, PrintedCatalogue)
{
    exec(QStringLiteral("UPDATE [Catalogo Centros de Costos] SET ICDIADESC = 'SNNNNNS', CTURNOS2 = ?, ICSUP1_CVE = 3 WHERE CCTO_ID = '01 02'"),
         {VAR_CCDP::textoTurnos({1, 12})});
    abrir(QStringLiteral("01"));
    w->Reporte();
    QStringList l;
    // The pages are joined into one text, so the checks do not depend on which page a line falls
    // on.
    for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(QStringLiteral(" 01               PLANTA"))) << todo.toStdString();
    // department line: cc 2-5, dd 9-12, name from 19, supervisor at 60, rest days at 67, shifts at 85
    const QString dep = QStringLiteral(" 01     02        B").leftJustified(51) + QStringLiteral(" 0") + QString(6, QLatin1Char(' ')) +
                        QStringLiteral(" 3") + QString(5, QLatin1Char(' ')) + QStringLiteral("LU,DO").leftJustified(17) +
                        QStringLiteral(" 1,12");
    EXPECT_TRUE(todo.contains(dep)) << todo.toStdString();
}

TEST_P(VentanaCcdp, NewKeyIsRefused)
{
    abrir(QStringLiteral("01 02"));
    // The bar accepts a key that has no row; the refusal comes only when it is saved.
    w->barra()->setCuenta(QStringLiteral("01 09"));
    EXPECT_FALSE(w->deptos()->isEnabled());
    w->descripcion()->setText(QStringLiteral("NUEVO"));
    w->descripcion()->setModificado(true);
    w->barra()->setModificado(true);
    boxes().clear();
    EXPECT_FALSE(w->barra()->doSave());
    EXPECT_EQ(boxes().prompts().join(QLatin1Char('|')).toStdString(), QStringLiteral("No es posible crear un nuevo Centro de costo en el sistema de asistencia, favor "
                                                            "de agregarlo en el sistema Paylorn y sincronizar ambos sistemas.").toStdString());
    // The record stays marked, so what the user typed is not taken as saved.
    EXPECT_TRUE(w->barra()->Modificado());
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Centros de Costos] WHERE CCTO_ID = '01 09'")).toInt(), 0);
}

TEST_P(VentanaCcdp, WithoutRightOneTheWindowIsReadOnly)
{
    // The N in the first position of PERMISOS is what denies right one to user 7.
    exec(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, PERMISO_FILTRO, "
                        "USUARIOBLOCK) VALUES (7, 'CONSULTA', 0, 'N', '', '', '', 0)"));
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(7));
    abrir(QStringLiteral("02 01"));
    EXPECT_FALSE(w->descripcion()->isEnabled());
    EXPECT_FALSE(w->supervisor(0)->isEnabled());
    EXPECT_FALSE(w->dia(0)->isEnabled());
    EXPECT_FALSE(w->turnos()->isEnabled());
    // This department has a rotation key stored, and even so its box stays closed to this user.
    EXPECT_FALSE(w->rol()->isEnabled());
}

TEST_P(VentanaCcdp, LastKeyIsKeptForTheNextOpening)
{
    abrir(QStringLiteral("02 01"));
    // Closing the window is what stores the key, so it has to happen before the next one is opened
    // without a key.
    w->close();
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("CCDPCVE")), QStringLiteral("02 01"));
    abrir();
    EXPECT_EQ(w->barra()->Cuenta(), QStringLiteral("02 01"));
    EXPECT_EQ(w->descripcion()->Text().toString(), QStringLiteral("RECIBO"));
}

TEST_P(VentanaCcdp, DeletingACostCentreTakesItsBranchOffTheTree)
{
    // Visiting a department first makes the tree read the branch, so the deletion has loaded child
    // nodes to remove along with the root.
    abrir(QStringLiteral("01 02"));
    w->vupsi(QStringLiteral("01"));
    ASSERT_EQ(w->barra()->Cuenta(), QStringLiteral("01"));
    boxes().clear();
    // No answer is queued, yet the deletion goes through, so the recorder's default reply lets it
    // proceed. The 2 in the question counts departments 01 01 and 01 02.
    w->barra()->doBoton(3);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("¿Está seguro de Borrar la Cuenta?\n(La cuenta contiene 2 sub cuentas que "
                                                            "también se eliminarán.)")});
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Centros de Costos] WHERE CCTO_ID LIKE '01%'")).toInt(), 0);
    EXPECT_EQ(raices(), QStringList{QStringLiteral("02-ALMACEN")});
}

} // namespace

// Supplies the engines to the parameterised tests above; a TEST_P without an instantiation has
// nothing to run on.
KV_DB_TEST_SUITE(VentanaCcdp);
