// "Localizar empleados": what each mode finds, typed text that is only ever a value, the user's
// rights on every search, and how the dialog answers its caller.
#include "SeleccionFixture.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/mFormas.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "personnel/LocalizaEmpleados.h"
#include "personnel/NOM_EMPLEADOS_LOCALIZA.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace kvtest;
using kv::personnel::LocalizaEmpleados;
using kv::personnel::NOM_EMPLEADOS_LOCALIZA;

namespace {
class LocalizaEmpleadosTest : public SeleccionEmpleadosTest {
protected:
    void SetUp() override
    {
        SeleccionEmpleadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        struct E {
            long n;
            const char* nom;
            const char* rfc;
            const char* curp;
            const char* afil;
        };
        const E es[] = {
            {1, "GARCIA/LOPEZ/ANA", "GALA800101AB1", "GALA800101MDFRPN01", "11111111111"},
            {2, "LOPEZ/GARCIA/JUAN", "LOGJ750505XY2", "LOGJ750505HDFPRN02", "22222222222"},
            {3, "PEREZ/MARTINEZ/LUIS", "PEML900303ZZ3", "PEML900303HDFRRS03", "33333333333"},
            {4, "O'BRIEN/SMITH/PEDRO", "OBSP850202QQ4", "OBSP850202HDFBMD04", "44444444444"},
            {5, "ZU%IGA/RUIZ/JOSE", "ZURJ700101AA5", "ZURJ700101HDFXZS05", "55555555555"},
            {6, "MUÑOZ/ÁVILA/MARÍA", "MUAM820202BB6", "MUAM820202MDFXVR06", "66666666666"},
        };
        for (const E& e : es)
            empleado(e.n, QString::fromUtf8(e.nom),
                      {{QStringLiteral("NRFC"), QString::fromUtf8(e.rfc)},
                       {QStringLiteral("NCURP"), QString::fromUtf8(e.curp)},
                       {QStringLiteral("NAFIL"), QString::fromUtf8(e.afil)}});
    }
    static QList<long> numeros(const QList<LocalizaEmpleados::Fila>& filas)
    {
        QList<long> l;
        for (const auto& f : filas) l << f.numero;
        return l;
    }
};
} // namespace

TEST_P(LocalizaEmpleadosTest, EachModeFindsWhatItsColumnHolds)
{
    struct Caso {
        int modo;
        const char* texto;
        QList<long> esperado;
    };
    const Caso casos[] = {
        {LocalizaEmpleados::RFC, "GA", {1}},              // begins with, not merely contains (LOGJ holds "G")
        {LocalizaEmpleados::RFC, "ga", {1}},              // typed in lower case
        {LocalizaEmpleados::RFC, "", {1, 2, 6, 4, 3, 5}}, // every RFC, ordered by it
        {LocalizaEmpleados::CURP, "PEML", {3}},
        {LocalizaEmpleados::IMSS, "2222", {2}},
        {LocalizaEmpleados::IMSS, " 2222", {}},           // the identifier text is used as typed
        {LocalizaEmpleados::Nombre, "garcia", {1, 2}},
        {LocalizaEmpleados::Nombre, "  JUAN   GARCIA ", {2}},        // both words, any order, extra blanks
        {LocalizaEmpleados::Nombre, "GARCIA LOPEZ ANA PEREZ", {1}},  // a fourth word is ignored
        {LocalizaEmpleados::Nombre, "", {1, 2, 6, 4, 3, 5}},         // no word: everyone by name
        {LocalizaEmpleados::Nombre, "O'BRIEN", {4}},                 // an apostrophe is only text
        {LocalizaEmpleados::Nombre, "%", {5}},                       // wildcards match themselves
        {LocalizaEmpleados::Nombre, "_", {}},
        {LocalizaEmpleados::RFC, "%", {}},
        {LocalizaEmpleados::Nombre, "muñoz", {6}},
        // whatever the case and accents typed or stored
        {LocalizaEmpleados::Nombre, "MUNOZ", {6}},
        {LocalizaEmpleados::Nombre, "maria avila", {6}},
        {LocalizaEmpleados::Nombre, "MARTÍNEZ", {3}},
        {LocalizaEmpleados::Nombre, "martínez", {3}},
        {LocalizaEmpleados::Nombre, "martinez", {3}},
        {LocalizaEmpleados::Nombre, "') OR ('1'='1", {}},
    };
    for (const Caso& c : casos) {
        bool ok = false;
        EXPECT_EQ(numeros(LocalizaEmpleados::Buscar(c.modo, QString::fromUtf8(c.texto), &ok)), c.esperado)
            << c.modo << " [" << c.texto << "]";
        EXPECT_TRUE(ok) << c.texto;
    }
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();

    // The dialog searches what its box shows, typed and not yet confirmed.
    {
        NOM_EMPLEADOS_LOCALIZA d;
        d.nCheck1_Click(LocalizaEmpleados::Nombre);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.nText1->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(d.nText1->editBox(), QStringLiteral("martinez"));
        d.nButton2->Click();
        EXPECT_EQ(d.nGrid1->Rows(), 1);
        EXPECT_EQ(d.nGrid1->TextMatrix(1, 2).toString(), QStringLiteral("PEREZ/MARTINEZ/LUIS"));
    }

    // Columns 3-5 in the mode's order.
    const auto f = LocalizaEmpleados::Buscar(LocalizaEmpleados::IMSS, QStringLiteral("3")).value(0);
    EXPECT_EQ(f.nombre, QStringLiteral("PEREZ/MARTINEZ/LUIS"));
    EXPECT_EQ(f.col3, QStringLiteral("33333333333"));
    EXPECT_EQ(f.col4, QStringLiteral("PEML900303ZZ3"));
    EXPECT_EQ(f.col5, QStringLiteral("PEML900303HDFRRS03"));
}

// A supervisor finds only the employees he may handle, however he searches.
TEST_P(LocalizaEmpleadosTest, TheUsersRightsNarrowEverySearch)
{
    usuariosConDerechos(cnn());
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDEP = 2 WHERE NTRAB = 2"));  // another department
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 2 WHERE NTRAB = 4")); // another payroll type
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NSUP1 = 3 WHERE NTRAB = 6"));

    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    // Department 01 01, payroll type 1, not his blocked employee 3.
    EXPECT_EQ(numeros(LocalizaEmpleados::Buscar(LocalizaEmpleados::Nombre, QString())), (QList<long>{1, 6, 5}));
    EXPECT_EQ(numeros(LocalizaEmpleados::Buscar(LocalizaEmpleados::RFC, QStringLiteral("LO"))), QList<long>{});
    EXPECT_EQ(numeros(LocalizaEmpleados::Buscar(LocalizaEmpleados::CURP, QStringLiteral("PEML"))), QList<long>{});
    // By supervisor: only the employee he supervises.
    ConfigEmpresa().TIPOPERMISOS = 1;
    EXPECT_EQ(numeros(LocalizaEmpleados::Buscar(LocalizaEmpleados::Nombre, QString())), QList<long>{6});

    ConfigEmpresa().TIPOPERMISOS = 0;
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    EXPECT_EQ(LocalizaEmpleados::Buscar(LocalizaEmpleados::Nombre, QString()).size(), 6);

    // The dialog lists what the search gives.
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    NOM_EMPLEADOS_LOCALIZA d;
    d.nCheck1_Click(LocalizaEmpleados::Nombre);
    EXPECT_EQ(d.nGrid1->Rows(), 3);
    EXPECT_EQ(d.lblRegistros->Caption(), QStringLiteral("Encontrados: 3"));
}

TEST_P(LocalizaEmpleadosTest, TheDialogAnswersWithTheChosenEmployee)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("EMP_LOCAL"), QStringLiteral("0"));
    {
        NOM_EMPLEADOS_LOCALIZA d;
        // its caption label is the caption band, not a second title under it
        EXPECT_EQ(d.lblCaption->geometry(), QRect(0, 0, d.width(), mFormas::kCaptionHeight));
        EXPECT_EQ(d.modo(), LocalizaEmpleados::RFC);
        EXPECT_TRUE(d.nCheck1[0]->Value());
        EXPECT_FALSE(d.nButton1[0]->isEnabled());
        EXPECT_EQ(d.lblRegistros->Caption(), QStringLiteral("Registros :"));
        d.Buscar(QStringLiteral("XX"));
        EXPECT_FALSE(d.nButton1[0]->isEnabled());
        d.Selecciona(); // an empty result: nothing to take
        EXPECT_EQ(d.numero(), 0);
        d.nCheck1_Click(LocalizaEmpleados::CURP);
        EXPECT_FALSE(d.nCheck1[0]->Value());
        EXPECT_TRUE(d.nCheck1[1]->Value());
        EXPECT_EQ(d.nGrid1->ColHeader(3), QStringLiteral("CURP"));
    }
    // The mode chosen last is offered next time.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("EMP_LOCAL")).trimmed(), QStringLiteral("1"));

    // Through Doit: the user chooses in the running dialog.
    const auto alAbrir = [](std::function<void(NOM_EMPLEADOS_LOCALIZA*)> accion) {
        QTimer::singleShot(0, [accion] {
            auto* d = qobject_cast<NOM_EMPLEADOS_LOCALIZA*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            accion(d);
        });
    };
    long numero = -1;
    QString nombre, curp, rfc, imss;
    alAbrir([](NOM_EMPLEADOS_LOCALIZA* d) {
        d->nText1->setText(QStringLiteral("PEML"));
        d->nButton2->Click();
        d->Selecciona();
    });
    EXPECT_TRUE(NOM_EMPLEADOS_LOCALIZA::Doit(numero, nombre, curp, rfc, imss));
    EXPECT_EQ(numero, 3);
    EXPECT_EQ(nombre, QStringLiteral("PEREZ/MARTINEZ/LUIS"));
    EXPECT_EQ(curp, QStringLiteral("PEML900303HDFRRS03"));
    EXPECT_EQ(rfc, QStringLiteral("PEML900303ZZ3"));
    EXPECT_EQ(imss, QStringLiteral("33333333333"));

    // In the name mode only number and name come back.
    alAbrir([](NOM_EMPLEADOS_LOCALIZA* d) {
        d->nCheck1_Click(LocalizaEmpleados::Nombre);
        d->Buscar(QStringLiteral("ana garcia"));
        d->Selecciona();
    });
    EXPECT_TRUE(NOM_EMPLEADOS_LOCALIZA::Doit(numero, nombre, curp, rfc, imss));
    EXPECT_EQ(numero, 1);
    EXPECT_EQ(nombre, QStringLiteral("GARCIA/LOPEZ/ANA"));
    EXPECT_TRUE(curp.isEmpty() && rfc.isEmpty() && imss.isEmpty());

    // Cancelled: false and nothing chosen; closed otherwise: true with number 0.
    alAbrir([](NOM_EMPLEADOS_LOCALIZA* d) {
        d->Buscar(QString());
        d->nButton1[1]->Click();
    });
    EXPECT_FALSE(NOM_EMPLEADOS_LOCALIZA::Doit(numero, nombre, curp, rfc, imss));
    EXPECT_EQ(numero, 0);
    EXPECT_TRUE(nombre.isEmpty());
    alAbrir([](NOM_EMPLEADOS_LOCALIZA* d) { d->close(); });
    EXPECT_TRUE(NOM_EMPLEADOS_LOCALIZA::Doit(numero, nombre, curp, rfc, imss));
    EXPECT_EQ(numero, 0);

    // A stored mode that is not one of the four reads as RFC.
    RutinasAsistencia::RegisterPut(QStringLiteral("EMP_LOCAL"), QStringLiteral("7"));
    EXPECT_EQ(LocalizaEmpleados::modoGuardado(), LocalizaEmpleados::RFC);
}

KV_DB_TEST_SUITE(LocalizaEmpleadosTest);
