// People outside the payroll: their record, their split name and the thumb templates enrolled
// for each of them with the simulated reader.
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/SimLectorHuellas.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "personnel/HuellaDigital.h"
#include "core/RegistroCore.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"
#include "controls/NewModule.h"
#include "personnel/VAR_EMPSINNOMINA.h"

#include <QTest>
#include <memory>

using namespace kvtest;
using kv::SimLectorHuellas;

namespace {

// Drives the window for people outside the payroll against a test database and a simulated
// fingerprint reader. SetUp stores persons 1 and 2, the first with two templates and the second
// with empty ones, and abrir builds a window already standing on a given key. The tests then fill
// boxes or enrol thumbs, save through the bar and read the row back with columna. Edition, reader
// setting, simulator and preview handler are shared by the whole process, so TearDown puts them
// back for the next test.
class SinNominaDb : public DbTest {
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
        // A skip in the base SetUp does not end this function; without the return the lines below
        // would go on to use cnn().
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        Usuario().USER_ID = 1;
        Usuario().PERMISOS.clear();
        ConfigEmpresa().BATCH_CAM = 2;
        SimLectorHuellas::reiniciar();
        SimLectorHuellas::conectar();
        sPrinter::setPreviewHandler([](sPrinter&) {});
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [Catalogo Empleados Asistencia] (EmpCve, EmpNombre, EmpActivo, "
                                               "EmpTerminal, FIRD, FIRI) VALUES (1, 'SOTO/RUIZ/ANA', 1, 3, 'ana-der', 'ana-izq'), "
                                               "(2, 'VEGA/MORA/LUIS', 1, 3, '', '')")),
                  2);
    }
    void TearDown() override
    {
        sPrinter::setPreviewHandler({});
        SimLectorHuellas::reiniciar();
        ConfigEmpresa().BATCH_CAM = 0;
        Insta::swEmpresa = 0;
        DbTest::TearDown();
    }
    // The window is built but not shown, so the tests ask isVisibleTo(window), which tells whether
    // a child would appear once its window does.
    std::unique_ptr<VAR_EMPSINNOMINA> abrir(qint32 clave)
    {
        auto w = std::make_unique<VAR_EMPSINNOMINA>();
        w->barra()->setRegistro(clave);
        return w;
    }
    // A column name cannot be bound as a parameter, so col goes into the SQL text. NULL, an empty
    // string and a missing row come back alike as an empty QString.
    QString columna(qint64 clave, const char* col)
    {
        return cnn()
            .scalar(QStringLiteral("SELECT %1 FROM [Catalogo Empleados Asistencia] WHERE EmpCve = %2").arg(QString::fromUtf8(col)).arg(clave))
            .toString();
    }
    // The finger has to be on the reader before the click that captures it. Button 1 ends up in
    // FIRD and button 0 in FIRI.
    void enrolar(VAR_EMPSINNOMINA& w, int boton, const char* dedo)
    {
        SimLectorHuellas::presentarDedo(QString::fromUtf8(dedo));
        w.huella()->Command1_Click(boton);
    }
    static QString huella(const char* dedo) { return SimLectorHuellas::plantillaDe(QString::fromUtf8(dedo)); }
};

} // namespace

TEST_P(SinNominaDb, TemplatesStayWithTheRecordTheyWereEnrolledFor)
{
    auto w = abrir(1);
    EXPECT_EQ(w->nombre(2)->Text().toString(), QStringLiteral("ANA"));
    EXPECT_EQ(w->huella()->huellas().FIRD(), QStringLiteral("ana-der"));
    EXPECT_TRUE(w->marcoHuellas()->isVisibleTo(w.get()));

    // enrolled for 1, then the user leaves 1 without saving
    enrolar(*w, 1, "ana-nuevo-der");
    ASSERT_TRUE(w->barra()->Modificado());
    // Queued before the record changes, because setRegistro raises the question about unsaved
    // changes while it runs.
    boxes().queue(kv::vbNo);
    w->barra()->setRegistro(2);
    EXPECT_EQ(w->huella()->huellas().FIRD(), QString());
    // a save of 2 without enrolment writes no template, and keeps one stored meanwhile
    cnn().execute(QStringLiteral("UPDATE [Catalogo Empleados Asistencia] SET FIRI = 'otra-izq' WHERE EmpCve = 2"));
    w->activo()->setValue(false);
    w->barra()->setModificado(true);
    // The window still holds the empty FIRI it loaded for 2, so a save that wrote back its own
    // copy would wipe 'otra-izq'.
    ASSERT_TRUE(w->barra()->doSave());
    EXPECT_EQ(columna(2, "FIRD"), QString());
    EXPECT_EQ(columna(2, "FIRI"), QStringLiteral("otra-izq"));
    // A cleared check is stored as 2, not 0; a set one is stored as 1.
    EXPECT_EQ(columna(2, "EmpActivo"), QStringLiteral("2"));

    // the left thumb enrolled for 2 goes to 2 only, into FIRI
    enrolar(*w, 0, "luis-izq");
    // No setModificado here: the enrolment itself marks the record as changed, as checked above
    // for person 1.
    ASSERT_TRUE(w->barra()->doSave());
    EXPECT_EQ(columna(2, "FIRI"), huella("luis-izq"));
    EXPECT_EQ(columna(2, "FIRD"), QString());
    EXPECT_EQ(columna(1, "FIRD"), QStringLiteral("ana-der"));
    EXPECT_EQ(columna(1, "FIRI"), QStringLiteral("ana-izq"));

    // a new person gets what was enrolled for them
    w->barra()->setRegistro(9);
    ASSERT_TRUE(w->barra()->isNewRecord());
    EXPECT_TRUE(w->marcoAlta()->isVisibleTo(w.get()));
    EXPECT_TRUE(w->activo()->Value());
    w->nombre(0)->setText(QStringLiteral("ortiz"));
    w->stxtNombre_Modificado(0);
    enrolar(*w, 1, "nuevo-der");
    ASSERT_TRUE(w->barra()->doSave()) << boxes().prompts().join(u'\n').toStdString();
    EXPECT_EQ(columna(9, "FIRD"), huella("nuevo-der"));
    // The same window enrolled luis-izq for 2 a moment ago; an empty FIRI shows that it was not
    // carried over to 9.
    EXPECT_EQ(columna(9, "FIRI"), QString());
    EXPECT_EQ(columna(9, "EmpActivo"), QStringLiteral("1"));
}

// A new person typed as a clerk types: the key left by Tab shows "ALTA", the name parts follow by
// Tab, "Activo" starts set, the terminal is typed and "Grabar" clicked.
TEST_P(SinNominaDb, ANewPersonTypedByKeysAsAClerkDoes)
{
    // the terminals' catalogue is registered by the devices area, which this program lacks
    NewModule::AddCatalogo(QStringLiteral("TERMINALES,Catalogo Terminales|Ter_ID,2|Ter_Nombre,50"));
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO TERMINALES] (Ter_ID, Ter_Nombre) VALUES (4, 'PORTON')"));
    kvtest::CierraModales modales;
    auto w = abrir(1);
    w->show();
    ASSERT_TRUE(kvtest::teclea(w->clave(), QStringLiteral("9")));
    EXPECT_TRUE(w->barra()->isNewRecord());
    EXPECT_TRUE(w->marcoAlta()->isVisibleTo(w.get()));
    EXPECT_TRUE(w->activo()->Value());
    // tecleaAqui types wherever the focus is, so the Tab out of the key box must have landed on
    // the first name box or the parts would go elsewhere.
    ASSERT_TRUE(kvtest::enFoco(w->nombre(0))) << kvtest::foco()->objectName().toStdString();
    for (const char* parte : {"ortíz", "de la o", "maría"}) kvtest::tecleaAqui(QString::fromUtf8(parte));
    ASSERT_TRUE(kvtest::teclea(w->terminal(), QStringLiteral("4")));
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    EXPECT_EQ(columna(9, "EmpNombre"), QStringLiteral("ORTÍZ/DE LA O/MARÍA")) << boxes().prompts().join(u'\n').toStdString();
    EXPECT_EQ(columna(9, "EmpActivo"), QStringLiteral("1"));
    EXPECT_EQ(columna(9, "EmpTerminal"), QStringLiteral("4"));
}

TEST_P(SinNominaDb, NameIsStoredCleanAndUpperCase)
{
    auto w = abrir(1);
    // Digits, the full stop and the exclamation mark are dropped, while hyphen, inner space and
    // accents stay: "soto2." leaves SOTO and "de-la cruz!" leaves DE-LA CRUZ.
    const struct {
        int caja;
        const char* tecleado;
        const char* queda;
    } casos[] = {{2, "maría josé", "MARÍA JOSÉ"}, {0, "soto2.", "SOTO"}, {1, "de-la cruz!", "DE-LA CRUZ"}};
    for (const auto& c : casos) {
        w->nombre(c.caja)->setText(QString::fromUtf8(c.tecleado));
        w->stxtNombre_Modificado(c.caja);
        EXPECT_EQ(w->nombre(c.caja)->Text().toString(), QString::fromUtf8(c.queda)) << c.tecleado;
    }
    ASSERT_TRUE(w->barra()->doSave());
    // The parts are joined by box number, 0 to 2, although the boxes were filled in the order 2,
    // 0, 1.
    EXPECT_EQ(columna(1, "EmpNombre"), QStringLiteral("SOTO/DE-LA CRUZ/MARÍA JOSÉ"));

    // a stored name without "/" fills the boxes word by word
    w->SetNombre(QStringLiteral("vega mora luis alberto"));
    // Four words for three boxes: the first two take one box each and the last box keeps the rest,
    // LUIS ALBERTO.
    EXPECT_EQ(w->nombre(0)->Text().toString(), QStringLiteral("VEGA"));
    EXPECT_EQ(w->nombre(1)->Text().toString(), QStringLiteral("MORA"));
    EXPECT_EQ(w->nombre(2)->Text().toString(), QStringLiteral("LUIS ALBERTO"));
}

TEST_P(SinNominaDb, EditionAndReaderSettingsChangeTheWindow)
{
    // Both settings change before abrir, so the window is built under them. With the 2 that SetUp
    // leaves, the first test finds the thumb frame visible instead.
    ConfigEmpresa().BATCH_CAM = 1;
    Insta::swEmpresa = Insta::kEdicion31;
    auto w = abrir(1);
    EXPECT_FALSE(w->marcoHuellas()->isVisibleTo(w.get()));
    EXPECT_TRUE(w->extra(0)->isVisibleTo(w.get()));
    // In this edition the extra boxes share FIRD and FIRI with the templates, so the seeded
    // 'ana-der' turns up as plain text and typing here replaces it.
    EXPECT_EQ(w->extra(0)->Text().toString(), QStringLiteral("ana-der"));
    w->extra(0)->setText(QStringLiteral("Finanzas"));
    w->extra(0)->setModificado(true);
    w->extra(1)->setText(QStringLiteral("2026"));
    w->extra(1)->setModificado(true);
    w->barra()->setModificado(true);
    ASSERT_TRUE(w->barra()->doSave());
    EXPECT_EQ(columna(1, "FIRD"), QStringLiteral("Finanzas"));
    EXPECT_EQ(columna(1, "FIRI"), QStringLiteral("2026"));

    Insta::swEmpresa = 0;
    ConfigEmpresa().BATCH_CAM = 0;
    auto otra = abrir(1);
    EXPECT_FALSE(otra->marcoHuellas()->isVisibleTo(otra.get()));
    EXPECT_FALSE(otra->extra(0)->isVisibleTo(otra.get()));
}

TEST_P(SinNominaDb, ReportListsEveryPerson)
{
    cnn().execute(QStringLiteral("UPDATE [Catalogo Empleados Asistencia] SET EmpActivo = 2 WHERE EmpCve = 2"));
    auto w = abrir(1);
    w->Reporte();
    const QStringList l = kv::printer().TextoPagina(0);
    const QString texto = l.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Reporte de empleados que no están en nómina"))) << texto.toStdString();
    QStringList filas;
    for (const QString& s : l)
        if (s.contains(QStringLiteral("/RUIZ/")) || s.contains(QStringLiteral("/MORA/"))) filas << s;
    ASSERT_EQ(filas.size(), 2) << texto.toStdString();
    // The key fills eight columns, the active flag starts at 67 and the terminal is read from 73
    // on. Person 2 was made inactive above so that the two flags differ.
    EXPECT_TRUE(filas[0].startsWith(QStringLiteral("1       SOTO/RUIZ/ANA"))) << filas[0].toStdString();
    EXPECT_EQ(filas[0].mid(67, 2), QStringLiteral("Sí")) << filas[0].toStdString();
    EXPECT_EQ(filas[1].mid(67, 2), QStringLiteral("No")) << filas[1].toStdString();
    EXPECT_EQ(filas[1].mid(73).trimmed(), QStringLiteral("3")) << filas[1].toStdString();
}

KV_DB_TEST_SUITE(SinNominaDb);
