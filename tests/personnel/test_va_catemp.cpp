// The payroll companies window offscreen on both engines: the database types offered, the boxes
// of each type, saving a company (settings, process log, the sealed password) and its report;
// the password never reaches a statement text, a box, error.log or the window.
#include "SeleccionFixture.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/DataFolder.h"
#include "core/Insta.h"
#include "core/RegistroCore.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "personnel/EmpresasNomina.h"
#include "personnel/RegistroPersonnel.h"
#include "personnel/VA_CATEMP.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <memory>

namespace {

using V = VA_CATEMP;
namespace EN = kv::personnel::EmpresasNomina;

class VentanaEmpresas : public kvtest::PersonalTest {
protected:
    int usuarioSesion() const override { return 5; }
    void SetUp() override
    {
        PersonalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
    }
    void TearDown() override
    {
        w.reset();
        Insta::swEmpresa = 0;
        PersonalTest::TearDown();
    }
    void empresa(long clave, const char* tipo, const char* nomina, const char* servidor = "", const char* usuario = "",
                 const QString& pass = QString())
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, Nomina, PrefijoNomina, Actualizacion, "
                                               "Usuario, TIPOBD, BDSERVER, BDUSUARIO, BDPASS) VALUES (?, ?, ?, 7, ?, 1, ?, ?, ?, ?)"),
                                {qlonglong(clave), QStringLiteral("EMPRESA %1").arg(clave), QString::fromUtf8(nomina),
                                 QDateTime(QDate(2020, 1, 2), QTime()), QString::fromUtf8(tipo), QString::fromUtf8(servidor),
                                 QString::fromUtf8(usuario), pass}),
                  1)
            << cnn().lastError().description.toStdString();
    }
    void abrir(long clave = 0)
    {
        w = std::make_unique<V>();
        w->show();
        if (clave) w->barra()->InitData(qlonglong(clave));
    }
    // What the user does: types into a box (marks it changed).
    static void escribe(nText* t, const QVariant& v)
    {
        t->setText(v);
        t->setModificado(true);
    }
    bool grabar()
    {
        w->barra()->setModificado(true);
        const qint32 antes = w->barra()->Registro();
        w->barra()->doBoton(10);
        return !w->barra()->Modificado() && w->barra()->Registro() == antes;
    }
    QString fila(long clave, const char* col)
    {
        return cnn().scalar(QStringLiteral("SELECT %1 FROM [CATALOGO EMPRESAS] WHERE Clave = ?").arg(QString::fromLatin1(col)),
                            {qlonglong(clave)})
            .toString();
    }
    std::unique_ptr<V> w;
};

TEST_P(VentanaEmpresas, TypesOfferedByEngineAndEdition)
{
    const bool servidor = cnn().provider() == nProviderPostgres;
    for (int edicion : {0, Insta::kEdicion31}) {
        Insta::swEmpresa = qint16(edicion);
        abrir();
        nText* tipo = w->campo(V::txtTipo);
        const bool conArchivo = !servidor || edicion == Insta::kEdicion31;
        ASSERT_EQ(tipo->ListCount(), conArchivo ? 2 : 1) << edicion;
        EXPECT_EQ(tipo->ItemData(tipo->ListCount()).toString(), QStringLiteral("S"));
        if (conArchivo) {
            EXPECT_EQ(tipo->ItemData(1).toString(), QStringLiteral("A"));
        }
        // a new company takes the file kind where it is offered
        EXPECT_EQ(tipo->Text().toString(), conArchivo ? QStringLiteral("A") : QStringLiteral("S")) << edicion;
        EXPECT_EQ(w->campo(V::txtArchivo)->isVisibleTo(w.get()), conArchivo) << edicion;
    }
}

TEST_P(VentanaEmpresas, NewCompanyIsAFileCompanyAndEachTypeShowsItsBoxes)
{
    Insta::swEmpresa = Insta::kEdicion31; // both kinds on both engines
    abrir();
    // an empty catalogue: the new-record state, the file kind
    EXPECT_TRUE(w->etiquetaAlta()->isVisibleTo(w.get()));
    EXPECT_EQ(w->campo(V::txtTipo)->Text().toString(), QStringLiteral("A"));
    EXPECT_TRUE(w->campo(V::txtArchivo)->isVisibleTo(w.get()));
    for (int i : {V::txtServidor, V::txtUsuario, V::txtPassword, V::txtBaseDatos})
        EXPECT_FALSE(w->campo(i)->isVisibleTo(w.get())) << i;

    empresa(3, "S", "NOMINA3", "srv", "sa", Secrets::seal(QStringLiteral("x")));
    w->barra()->InitData(3);
    EXPECT_FALSE(w->etiquetaAlta()->isVisibleTo(w.get()));
    EXPECT_FALSE(w->campo(V::txtArchivo)->isVisibleTo(w.get()));
    for (int i : {V::txtServidor, V::txtUsuario, V::txtPassword, V::txtBaseDatos})
        EXPECT_TRUE(w->campo(i)->isVisibleTo(w.get())) << i;
    EXPECT_EQ(w->campo(V::txtBaseDatos)->Text().toString(), QStringLiteral("NOMINA3"));
    EXPECT_EQ(w->campo(V::txtArchivo)->Text().toString(), QString()) << "the box that does not apply is emptied";
    EXPECT_EQ(w->campo(V::txtPassword)->Text().toString(), QString()) << "the stored password stays out of the window";
    EXPECT_EQ(w->ajuste(5)->Text().toString(), QStringLiteral(" ")) << "a setting never written reads as one blank";
}

// A new company on a server database: the row, the password sealed and opened for the
// connection, the six settings under the keys the pre-payroll reads, the process log.
TEST_P(VentanaEmpresas, SavingANewServerCompany)
{
    struct C { long clave; const char* sufijo; };
    for (const C& c : {C{5, "05"}, C{105, "_105"}}) {
        abrir();
        escribe(w->campo(V::txtNumero), qlonglong(c.clave));
        w->barra()->setRegistro(qint32(c.clave));
        escribe(w->campo(V::txtNombre), QStringLiteral("ACME"));
        escribe(w->campo(V::txtTipo), QStringLiteral("S"));
        w->aplicaTipo();
        escribe(w->campo(V::txtBaseDatos), QStringLiteral("PAYROLL"));
        escribe(w->campo(V::txtServidor), QStringLiteral("db.local"));
        escribe(w->campo(V::txtUsuario), QStringLiteral("nomina"));
        escribe(w->campo(V::txtPassword), QStringLiteral("S3cr'eto"));
        const QStringList valores{"11", "12", "13", "14", "1,3-5", "2"};
        for (int i = 1; i <= 6; ++i) escribe(w->ajuste(i), valores[i - 1]);
        ASSERT_TRUE(grabar()) << c.clave << boxes().prompts().join(QLatin1Char('|')).toStdString();

        EXPECT_EQ(fila(c.clave, "TIPOBD"), QStringLiteral("S"));
        EXPECT_EQ(fila(c.clave, "Nomina"), QStringLiteral("PAYROLL"));
        EXPECT_EQ(fila(c.clave, "BDSERVER"), QStringLiteral("db.local"));
        EXPECT_EQ(fila(c.clave, "Usuario").toInt(), 5);
        const QString guardado = fila(c.clave, "BDPASS");
        EXPECT_TRUE(Secrets::isSealed(guardado)) << guardado.toStdString();
        EN::Empresa e;
        ASSERT_TRUE(EN::leer(c.clave, &e));
        bool ok = false;
        EXPECT_EQ(EN::passwordConexion(e, &ok), QStringLiteral("S3cr'eto"));
        EXPECT_TRUE(ok);
        EXPECT_EQ(w->campo(V::txtPassword)->Text().toString(), QString());

        const QString p = QString::fromLatin1(c.sufijo);
        const QStringList claves{"EMPCONCS", "EMPCONCS7", "EMPCONCF", "EMPCONCF7", "EMPNOMIS", "EMPNOMIF"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(RutinasAsistencia::RegisterGet(claves[i] + p), valores[i]) << c.clave << i;
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = 5 AND Info1 = ?"),
                               {qlonglong(c.clave)})
                      .toInt(),
                  1);
    }
    // 105 did not overwrite the settings of 5
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("EMPCONCS05")), QStringLiteral("11"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE CLAVE LIKE '%EMPCON%' OR CLAVE LIKE '%EMPNOMI%'")).toInt(), 12);
}

// A new server company typed as a clerk types it: the number left by Tab shows "ALTA", the type
// chosen by typing "SQL" shows the server's boxes, each box typed and left by Tab, and "Grabar"
// clicked: the row and the company's settings hold what was typed.
TEST_P(VentanaEmpresas, ANewServerCompanyTypedByKeys)
{
    Insta::swEmpresa = Insta::kEdicion31; // both kinds on both engines
    kvtest::CierraModales modales;
    abrir();
    ASSERT_TRUE(kvtest::teclea(w->campo(V::txtNumero), QStringLiteral("7")));
    EXPECT_TRUE(w->etiquetaAlta()->isVisibleTo(w.get()));
    EXPECT_EQ(w->campo(V::txtTipo)->Text().toString(), QStringLiteral("A"));
    ASSERT_TRUE(kvtest::teclea(w->campo(V::txtNombre), QStringLiteral("acme norte")));
    ASSERT_TRUE(kvtest::teclea(w->campo(V::txtTipo), QStringLiteral("SQL")));
    EXPECT_EQ(w->campo(V::txtTipo)->Text().toString(), QStringLiteral("S"));
    EXPECT_FALSE(w->campo(V::txtArchivo)->isVisibleTo(w.get()));
    const struct {
        int caja;
        const char* texto;
    } cajas[] = {{V::txtServidor, "db.local"}, {V::txtUsuario, "nomina"}, {V::txtPassword, "S3cr'eto"}, {V::txtBaseDatos, "PAYROLL"}};
    for (const auto& c : cajas) {
        ASSERT_TRUE(w->campo(c.caja)->isVisibleTo(w.get())) << c.texto;
        ASSERT_TRUE(kvtest::teclea(w->campo(c.caja), QString::fromLatin1(c.texto))) << c.texto;
    }
    ASSERT_TRUE(kvtest::teclea(w->ajuste(5), QStringLiteral("1,3-5")));
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    EXPECT_EQ(fila(7, "Nombre"), QStringLiteral("acme norte")) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fila(7, "TIPOBD"), QStringLiteral("S"));
    EXPECT_EQ(fila(7, "Nomina"), QStringLiteral("PAYROLL"));
    EXPECT_EQ(fila(7, "BDSERVER"), QStringLiteral("db.local"));
    EXPECT_EQ(fila(7, "BDUSUARIO"), QStringLiteral("nomina"));
    EN::Empresa e;
    ASSERT_TRUE(EN::leer(7, &e));
    bool ok = false;
    EXPECT_EQ(EN::passwordConexion(e, &ok), QStringLiteral("S3cr'eto"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("EMPNOMIS07")), QStringLiteral("1,3-5"));
}

// An existing server company changed to a file company: type and path stored, server, user
// and password left as they were; date, user and settings written although unchanged.
TEST_P(VentanaEmpresas, ChangingToAFileKeepsTheServerData)
{
    const QString sellado = Secrets::seal(QStringLiteral("viejo"));
    empresa(4, "S", "NOMINA4", "srv4", "usr4", sellado);
    RutinasAsistencia::RegisterPut(QStringLiteral("EMPCONCF04"), QStringLiteral("12"));
    Insta::swEmpresa = Insta::kEdicion31; // both kinds on both engines
    abrir(4);
    escribe(w->campo(V::txtTipo), QStringLiteral("A"));
    w->aplicaTipo();
    escribe(w->campo(V::txtArchivo), QStringLiteral("/datos/nomina4.db"));
    ASSERT_TRUE(grabar()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fila(4, "TIPOBD"), QStringLiteral("A"));
    EXPECT_EQ(fila(4, "Nomina"), QStringLiteral("/datos/nomina4.db"));
    EXPECT_EQ(fila(4, "BDSERVER"), QStringLiteral("srv4"));
    EXPECT_EQ(fila(4, "BDUSUARIO"), QStringLiteral("usr4"));
    EXPECT_EQ(fila(4, "BDPASS"), sellado);
    EXPECT_EQ(fila(4, "PrefijoNomina").toInt(), 7);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Actualizacion FROM [CATALOGO EMPRESAS] WHERE Clave = 4")).toDate(),
              QDate::currentDate());
    EXPECT_EQ(fila(4, "Usuario").toInt(), 5);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("EMPCONCF04")), QStringLiteral("12"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("EMPNOMIS04")), QStringLiteral(" ")) << "written although unchanged";
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE CLAVE LIKE 'EMP%04'")).toInt(), 6);

    // saved again with an untouched password box, the sealed password stays
    w->barra()->InitData(4);
    escribe(w->campo(V::txtTipo), QStringLiteral("S"));
    w->aplicaTipo();
    escribe(w->campo(V::txtServidor), QStringLiteral("srv5"));
    ASSERT_TRUE(grabar());
    EXPECT_EQ(fila(4, "BDSERVER"), QStringLiteral("srv5"));
    EXPECT_EQ(fila(4, "BDPASS"), sellado);
}

// A save that fails: the reporter's box and error.log show neither the password nor its
// sealed form, and nothing is written.
TEST_P(VentanaEmpresas, AFailedSaveShowsNoPassword)
{
    QFile::remove(kv::dataFile(QStringLiteral("error.log")));
    empresa(6, "A", "x.db");
    abrir();
    escribe(w->campo(V::txtNumero), 6);
    escribe(w->campo(V::txtNombre), QStringLiteral("OTRA"));
    escribe(w->campo(V::txtTipo), QStringLiteral("S"));
    escribe(w->campo(V::txtPassword), QStringLiteral("Clave-Muy-Secreta"));
    QString sql;
    int modo = 1; // a new row on a key that exists: the insert fails
    bool cancel = false;
    w->nBarra1_Grabar(sql, modo, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(sql.isEmpty());
    ASSERT_FALSE(boxes().prompts().isEmpty());
    QFile log(kv::dataFile(QStringLiteral("error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString escrito = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(escrito.contains(QStringLiteral("CATALOGO EMPRESAS"))) << escrito.toStdString();
    for (const QString& texto : {boxes().prompts().join(QLatin1Char('\n')), escrito}) {
        EXPECT_FALSE(texto.contains(QStringLiteral("Clave-Muy-Secreta"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("kvs1:"))) << texto.toStdString();
    }
    EXPECT_EQ(fila(6, "Nombre"), QStringLiteral("EMPRESA 6"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("EMPCONCS06")), QStringLiteral(" "));
}

// The keys of a company's settings: the name, then the number in two digits; a number of three
// digits after a "_", so that no company reads another's setting.
TEST(ClavesEmpresaNomina, OneKeyPerCompanyAndSetting)
{
    const struct {
        long empresa;
        const char* nombre;
        const char* clave;
    } casos[] = {
        {7, "EMPCONCF", "EMPCONCF07"}, {7, "EMPCONCF7", "EMPCONCF707"}, {12, "EMPNOMIF", "EMPNOMIF12"},
        {707, "EMPCONCF", "EMPCONCF_707"}, {105, "EMPCONCS", "EMPCONCS_105"}, {5, "EMPCONCS", "EMPCONCS05"},
    };
    QStringList vistas;
    for (const auto& c : casos) {
        const QString k = EN::claveRegistro(c.empresa, QString::fromLatin1(c.nombre));
        EXPECT_EQ(k, QString::fromLatin1(c.clave)) << c.empresa << " " << c.nombre;
        vistas << k;
    }
    vistas.removeDuplicates();
    EXPECT_EQ(vistas.size(), int(std::size(casos)));
}

// A clerk keeps a company's pre-payroll settings by keys: the number typed and left by Tab (a new
// company), the name, the four concepts and the two payroll filters, then the bar's "Grabar". What
// is stored is what the pre-payroll reads. A filter that is no selection is refused by name when
// the box is left and again at the save, which stores nothing.
TEST_P(VentanaEmpresas, SettingsTypedByKeysAreStoredWhereTheRunReadsThem)
{
    for (int c : {41, 42, 43, 44})
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (?, ?)"),
                                {c, QStringLiteral("CONCEPTO %1").arg(c)}),
                  1);
    abrir();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const struct {
        int caja;
        const char* caption;
    } captions[] = {{1, "Días laborados "}, {2, "Sép. día"}, {3, "Faltas "}, {4, "Séptimo faltas"}, {5, "Días laborados "}, {6, "Faltas "}};
    for (const auto& c : captions) EXPECT_EQ(w->ajuste(c.caja)->Caption(), QString::fromUtf8(c.caption)) << c.caja;
    EXPECT_EQ(w->ajuste(5)->Edit(), int(nText::Seleccion));
    EXPECT_EQ(w->ajuste(6)->Edit(), int(nText::Seleccion));

    ASSERT_TRUE(kvtest::teclea(w->campo(V::txtNumero), QStringLiteral("7")));
    EXPECT_TRUE(w->etiquetaAlta()->isVisibleTo(w.get()));
    ASSERT_TRUE(kvtest::teclea(w->campo(V::txtNombre), QStringLiteral("ACME")));
    const struct {
        int caja;
        const char* texto;
    } tecleados[] = {{1, "41"}, {2, "42"}, {3, "43"}, {4, "44"}, {5, "1000-1999"}, {6, "1-3,7"}};
    for (const auto& t : tecleados) ASSERT_TRUE(kvtest::teclea(w->ajuste(t.caja), QString::fromLatin1(t.texto))) << t.caja;
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();

    // a filter that is no selection: named when the box is left, refused at the save
    ASSERT_TRUE(kvtest::teclea(w->ajuste(6), QStringLiteral("1-2-3")));
    const QString mensaje = QStringLiteral("La selección de \"Faltas\" no es válida: escriba números o rangos separados por comas (por ejemplo 1,3,5-12).");
    EXPECT_EQ(boxes().prompts(), QStringList{mensaje});
    boxes().clear();
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    QApplication::processEvents();
    // (the box, left for the bar, says it once more before the save does)
    EXPECT_FALSE(boxes().prompts().isEmpty());
    for (const QString& p : boxes().prompts()) EXPECT_EQ(p, mensaje);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPRESAS]")).toInt(), 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE CLAVE LIKE '%EMP%'")).toInt(), 0);
    EXPECT_TRUE(kvtest::enFoco(w->ajuste(6)));
    boxes().clear();

    kvtest::tecleaAqui(QStringLiteral("1-3,7"));
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    QApplication::processEvents();
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fila(7, "Nombre"), QStringLiteral("ACME"));
    const struct {
        const char* clave;
        const char* valor;
    } guardados[] = {{"EMPCONCS07", "41"},  {"EMPCONCS707", "42"},       {"EMPCONCF07", "43"},
                     {"EMPCONCF707", "44"}, {"EMPNOMIS07", "1000-1999"}, {"EMPNOMIF07", "1-3,7"}};
    for (const auto& g : guardados)
        EXPECT_EQ(RutinasAsistencia::RegisterGet(QString::fromLatin1(g.clave)), QString::fromLatin1(g.valor)) << g.clave;
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE CLAVE LIKE '%EMP%'")).toInt(), 6);

    // read back as the window shows them
    w->barra()->InitData(7);
    for (int i = 0; i < 6; ++i) {
        const char* esperado[] = {"41", "42", "43", "44", "1000-1999", "1-3,7"};
        EXPECT_EQ(w->ajuste(i + 1)->Text().toString(), QString::fromLatin1(esperado[i])) << i + 1;
    }
}

TEST_P(VentanaEmpresas, Report)
{
    empresa(2, "A", "/datos/n2.db");
    empresa(1, "S", "NOM1", "servidor1");
    abrir(1);
    sPrinter& p = kv::printer();
    w->nBarra1_Imprimir();
    ASSERT_GE(p.Paginas(), 1);
    const QString texto = p.TextoPagina(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("Reporte de Empresas"))) << texto.toStdString();
    const QStringList lineas = p.TextoPagina(0);
    int uno = -1, dos = -1, enc = -1;
    for (int i = 0; i < lineas.size(); ++i) {
        if (lineas[i].startsWith(QStringLiteral("Empresa   Descripción"))) enc = i;
        if (lineas[i].contains(QStringLiteral("EMPRESA 1"))) uno = i;
        if (lineas[i].contains(QStringLiteral("EMPRESA 2"))) dos = i;
    }
    ASSERT_GE(enc, 0) << texto.toStdString();
    EXPECT_EQ(lineas[enc].indexOf(QStringLiteral("Ruta o Nombre")), 40);
    EXPECT_EQ(lineas[enc].indexOf(QStringLiteral("Servidor (SQL)")), 116);
    ASSERT_GT(uno, enc);
    EXPECT_GT(dos, uno) << "in key order";
    EXPECT_EQ(lineas[uno].indexOf(QStringLiteral("EMPRESA 1")), 10);
    EXPECT_EQ(lineas[uno].indexOf(QStringLiteral("NOM1")), 40);
    EXPECT_EQ(lineas[uno].indexOf(QStringLiteral("servidor1")), 116);
    EXPECT_EQ(lineas[uno].left(7).trimmed(), QStringLiteral("1"));
}

} // namespace

KV_DB_TEST_SUITE(VentanaEmpresas);
