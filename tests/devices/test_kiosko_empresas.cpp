// The kiosk companies window on both engines: the boxes of each type, the sealed password (also
// an old scrambled one), the database name kept when untouched, and the listing.
#include "DevicesFixture.h"
#include "common/PdfText.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Secrets.h"
#include "core/mCrypt.h"
#include "core/sPrinter.h"
#include "devices/kiosko/EmpresasKiosko.h"
#include "devices/kiosko/VA_CATEMP_KIOSKO.h"

#include <QTemporaryDir>
#include <memory>

using kv::devices::VA_CATEMP_KIOSKO;

namespace {

// Drives the real kiosk companies window against the test database. Rows are either inserted
// directly with empresa or typed with escribe and saved with grabar, and the stored columns are
// then read back with fila, past the window. The window and its record bar work on the shared
// company connection, which SetUp installs after the base fixture has opened it and TearDown
// removes once the window is gone.
class KioskoEmpresas : public kvtest::DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped()) return;
        // The record bar browses the company connection.
        NewModule::shared().gCnn = &cnn();
    }
    void TearDown() override
    {
        // The window is destroyed first, while the connection used by its record bar is still set.
        w.reset();
        NewModule::shared().gCnn = nullptr;
        DevicesTest::TearDown();
    }
    // Writes the row without the window, so the password is stored exactly as given, sealed or
    // not.
    void empresa(long clave, const char* tipo, const char* nomina, const QString& pass = QString())
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS KIOSKO] (Clave, Nombre, Nomina, TIPOBD, BDSERVER, "
                                               "BDUSUARIO, BDPASS, Usuario) VALUES (?, ?, ?, ?, 'srv', 'sa', ?, 1)"),
                                {qlonglong(clave), QStringLiteral("KIOSKO %1").arg(clave), QString::fromUtf8(nomina),
                                 QString::fromUtf8(tipo), pass}),
                  1);
    }
    // With key 0 the window stays as it opens, with no record loaded. A second call replaces the
    // window, so nothing typed in the earlier one carries over.
    void abrir(long clave = 0)
    {
        w = std::make_unique<VA_CATEMP_KIOSKO>();
        w->show();
        if (clave) w->barra()->InitData(qlonglong(clave));
    }
    static void escribe(nText* t, const QVariant& v)
    {
        t->setText(v);
        // The box is flagged as changed explicitly, as the saving tests depend on telling touched
        // boxes from untouched ones.
        t->setModificado(true);
    }
    // Success is read from the bar's modified flag: it is set before button 10 is pressed, and a
    // save that does not go through leaves it set, giving false.
    bool grabar()
    {
        w->barra()->setModificado(true);
        w->barra()->doBoton(10);
        return !w->barra()->Modificado();
    }
    // A column name cannot be a bound parameter, so it is placed in the text, while the key is
    // bound.
    QString fila(long clave, const char* col)
    {
        return cnn()
            .scalar(QStringLiteral("SELECT %1 FROM [CATALOGO EMPRESAS KIOSKO] WHERE Clave = ?").arg(QString::fromLatin1(col)),
                    {qlonglong(clave)})
            .toString();
    }
    std::unique_ptr<VA_CATEMP_KIOSKO> w;
};

using V = VA_CATEMP_KIOSKO;

TEST_P(KioskoEmpresas, CadaTipoMuestraSusCajas)
{
    abrir();
    EXPECT_EQ(w->campo(V::txtTipo)->ListCount(), 1) << "the server kind is the one offered";
    EXPECT_EQ(w->campo(V::txtTipo)->Text().toString(), QStringLiteral("S"));
    EXPECT_TRUE(w->etiquetaAlta()->isVisibleTo(w.get()));
    empresa(1, "A", "/datos/kiosko.db");
    empresa(2, "S", "KIOSKO2");
    // An older file row still reads as one.
    w->barra()->InitData(1);
    EXPECT_TRUE(w->campo(V::txtArchivo)->isVisibleTo(w.get()));
    EXPECT_EQ(w->campo(V::txtArchivo)->Text().toString(), QStringLiteral("/datos/kiosko.db"));
    for (int i : {V::txtServidor, V::txtUsuario, V::txtPassword, V::txtBaseDatos})
        EXPECT_FALSE(w->campo(i)->isVisibleTo(w.get())) << i;
    // Moving from the file row to the server row in the same window shows that the path just
    // loaded does not linger.
    w->barra()->InitData(2);
    EXPECT_FALSE(w->campo(V::txtArchivo)->isVisibleTo(w.get()));
    EXPECT_EQ(w->campo(V::txtArchivo)->Text().toString(), QString()) << "the box that does not apply is emptied";
    EXPECT_EQ(w->campo(V::txtBaseDatos)->Text().toString(), QStringLiteral("KIOSKO2"));
}

// Sealed on save, never shown again, kept as it is when the box is left alone.
TEST_P(KioskoEmpresas, PasswordSelladoYConservado)
{
    abrir();
    escribe(w->campo(V::txtNumero), 4);
    w->barra()->setRegistro(4);
    escribe(w->campo(V::txtNombre), QStringLiteral("NORTE"));
    escribe(w->campo(V::txtBaseDatos), QStringLiteral("KIO"));
    escribe(w->campo(V::txtServidor), QStringLiteral("db:5432"));
    escribe(w->campo(V::txtUsuario), QStringLiteral("kio"));
    // The apostrophe and the bar have to survive both the SQL and the sealing.
    escribe(w->campo(V::txtPassword), QStringLiteral("S3cr'eto|"));
    ASSERT_TRUE(grabar());
    const QString guardado = fila(4, "BDPASS");
    EXPECT_TRUE(Secrets::isSealed(guardado)) << guardado.toStdString();
    EXPECT_EQ(kv::kiosko::passwordKiosko(guardado), QStringLiteral("S3cr'eto|"));
    EXPECT_EQ(fila(4, "TIPOBD"), QStringLiteral("S"));
    EXPECT_EQ(fila(4, "Nomina"), QStringLiteral("KIO"));

    abrir(4);
    // The password box comes up empty although the row has one, so an empty untouched box must not
    // be saved as an empty password.
    EXPECT_EQ(w->campo(V::txtPassword)->Text().toString(), QString());
    escribe(w->campo(V::txtNombre), QStringLiteral("NORTE 2"));
    ASSERT_TRUE(grabar());
    // The sealed text itself is compared, so the stored value was left alone.
    EXPECT_EQ(fila(4, "BDPASS"), guardado);
    EXPECT_EQ(fila(4, "Nombre"), QStringLiteral("NORTE 2"));
}

// A value scrambled by an older version is read under the kiosk key and sealed at the next save.
TEST_P(KioskoEmpresas, PasswordAntiguoSeSellaAlGrabar)
{
    // The pass without CLAVE_KIOSKO goes first, because the setting made in the second pass is not
    // removed. The default key there is KRONVAL.
    for (const QString& llave : {QString(), QStringLiteral("otra")}) {
        cnn().execute(QStringLiteral("DELETE FROM [CATALOGO EMPRESAS KIOSKO]"));
        if (!llave.isEmpty()) ajuste(QStringLiteral("CLAVE_KIOSKO"), llave);
        // The key is used in upper case: "otra" scrambles as "OTRA".
        empresa(7, "S", "KIO", mCrypt::Crypt(QStringLiteral("viejo"), (llave.isEmpty() ? QStringLiteral("KRONVAL") : llave).toUpper()));
        QList<kv::kiosko::EmpresaKiosko> lista;
        // The listing already gives the plain password while the row is still scrambled.
        ASSERT_TRUE(kv::kiosko::empresasKiosko(lista));
        ASSERT_EQ(lista.size(), 1);
        EXPECT_EQ(lista[0].password, QStringLiteral("viejo"));
        abrir(7);
        // Only the name is typed, yet the save also replaces the scrambled password with a sealed
        // one.
        escribe(w->campo(V::txtNombre), QStringLiteral("OTRO"));
        ASSERT_TRUE(grabar());
        EXPECT_TRUE(Secrets::isSealed(fila(7, "BDPASS")));
        EXPECT_EQ(kv::kiosko::passwordKiosko(fila(7, "BDPASS")), QStringLiteral("viejo"));
    }
}

// Changing the name alone leaves the stored database name as it is.
TEST_P(KioskoEmpresas, NominaSoloSiCambia)
{
    empresa(3, "S", "KIO3");
    abrir(3);
    // Changes the row behind the open window, which loaded KIO3. If saving the name also wrote the
    // database box, the column would go back to KIO3.
    exec(QStringLiteral("UPDATE [CATALOGO EMPRESAS KIOSKO] SET Nomina = 'CAMBIADA' WHERE Clave = 3"));
    escribe(w->campo(V::txtNombre), QStringLiteral("SOLO NOMBRE"));
    ASSERT_TRUE(grabar());
    EXPECT_EQ(fila(3, "Nomina"), QStringLiteral("CAMBIADA"));
    escribe(w->campo(V::txtBaseDatos), QStringLiteral("NUEVA"));
    ASSERT_TRUE(grabar());
    EXPECT_EQ(fila(3, "Nomina"), QStringLiteral("NUEVA"));
    // One audit row for each of the two saves.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = 5 AND Info1 = 3")), 2);
}

TEST_P(KioskoEmpresas, Listado)
{
    empresa(12, "S", "BASE_DOCE");
    empresa(3, "S", "BASE_TRES");
    // An empty preview handler lets the report finish unattended; its pages are then read from the
    // shared printer.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    VA_CATEMP_KIOSKO::Reporte();
    sPrinter::setPreviewHandler({});
    QStringList l;
    for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
    const QString t = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(t.contains(QStringLiteral("Catálogo de Empresas Kiosko Web"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("      3   KIOSKO 3"))) << t.toStdString();
    // Company 12 was inserted first but 3 is listed first, so the order is by number: as text,
    // "12" would come before "3", and BASE_DOCE before BASE_TRES.
    EXPECT_LT(t.indexOf(QStringLiteral("BASE_TRES")), t.indexOf(QStringLiteral("BASE_DOCE")));
}

KV_DB_TEST_SUITE(KioskoEmpresas);

} // namespace
