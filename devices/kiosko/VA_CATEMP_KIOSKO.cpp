/*
 * Runs the kiosk company window on top of the shared connection boxes: the record bar announces
 * each read, save and print, and the handlers here adjust the boxes or do the work. A read first
 * settles the company type and then passes to leeConexion, which belongs to the shared part. A
 * save leaves the bar no statement, writes the row through tSqlMake and reports failure only by
 * setting cancel. The listing works from its own query and needs no open window.
 */
#include "devices/kiosko/VA_CATEMP_KIOSKO.h"

#include "controls/nBarra.h"
#include "controls/nConnection.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tBitacora.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "devices/kiosko/EmpresasKiosko.h"

#include <QCloseEvent>
#include <QDateTime>

namespace kv::devices {

namespace {

const QString kCatKioModulo = QStringLiteral("VA_CATEMP");

// After the connection boxes.
const ui::Texto kCatKioActualizacion{"nText1_4", nText::fecha, "Última actualización :", 2400, 240, 2940, 4540, 0, "ACTUALIZACION"};

} // namespace

VA_CATEMP_KIOSKO::VA_CATEMP_KIOSKO(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VA_CATEMP_KIOSKO"));
    setWindowTitle(QStringLiteral("Catálogo de empresas Kiosko Web"));
    resize(ui::px(9800), ui::px(4800));
    ui::Constructor b(this);

    colocaBarra(b, this, QStringLiteral("EMPRESASKIOSKO"));
    auto* marco =
        b.marco(this, {"", "Catálogo de empresas a importar de Kiosko Web Paylorn :", 120, 1080, 9500, 3500, frCaptionLine});
    colocaConexion(b, marco);
    // The date box takes a slot of the same m_text1 array that holds the connection boxes, so it
    // must use its own index and never one of theirs.
    m_text1[txtActualizacion] = b.texto(marco, kCatKioActualizacion);
    b.terminar();

    preparaConexion(this, QStringLiteral("EMPRESASKIOSKO"), false);

    // The three handlers are connected before InitData, so a record the bar announces while it
    // starts already passes through nBarra1_Leer.
    connect(m_barra, &nBarra::Leer, this, &VA_CATEMP_KIOSKO::nBarra1_Leer);
    connect(m_barra, &nBarra::Grabar, this, &VA_CATEMP_KIOSKO::nBarra1_Grabar);
    connect(m_barra, &nBarra::Imprimir, this, &VA_CATEMP_KIOSKO::nBarra1_Imprimir);
    aplicaTipo();
    m_barra->InitData();
}

// Runs for each record the bar announces. esUpdate is 1 for a company being added; the save treats
// 2 as a stored row being changed.
void VA_CATEMP_KIOSKO::nBarra1_Leer(nRecordset& rs, int& esUpdate)
{
    m_alta->setVisible(esUpdate == 1);
    nText* tipo = m_text1[txtTipo];
    // The stored type is trimmed and raised to capitals before comparing, so " a" counts as "A".
    if (!rs.eof() && rs.text(QStringLiteral("TIPOBD")).trimmed().toUpper() == QLatin1String("A")) {
        // An older file company: offered again so that its row reads and saves as it is.
        if (tipo->ListCount() < 2) tipo->AddItem(QStringLiteral("Access"), QVariant(), QStringLiteral("A"));
        tipo->setText(QStringLiteral("A"));
        // Choosing the type from code would otherwise count as an edit by the user, so the mark is
        // removed at once.
        tipo->setModificado(false);
    }
    if (rs.eof()) {
        // A new company takes the one kind offered, never an empty type no process could open.
        m_text1[txtTipo]->setListIndex(1);
        m_text1[txtTipo]->setModificado(false);
    }
    // Called last, when the type box already holds the type of this record in both special cases
    // above.
    leeConexion();
}

// Saves the row directly. Each early return sets cancel, which is the only sign the bar gets that
// nothing was stored.
void VA_CATEMP_KIOSKO::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    // An empty statement leaves the bar nothing of its own to run; the row is written further down
    // with bound values.
    ssql.clear();
    nText** t = m_text1;
    const bool archivo = esArchivo();
    bool cambiada = false;
    const QString base = baseAGrabar(cambiada);
    const long n = clave();
    // The password goes to the table sealed. A box left untouched keeps the stored value, except
    // one still scrambled the old way, which is sealed now.
    const QString anterior =
        esUpdate == 2 ? kv::sql::escalar(QStringLiteral("SELECT BDPASS FROM [CATALOGO EMPRESAS KIOSKO] WHERE Clave = ?"),
                                         {qlonglong(n)}, kv::sql::Donde(kCatKioModulo, QStringLiteral("nBarra1_Grabar")))
                            .toString()
                            .trimmed()
                      : QString();
    // For a file company the flag is set although nothing gets sealed: sellado stays empty, so a
    // password left from an earlier server connection is overwritten with an empty one.
    bool cambiarPassword = archivo || t[txtPassword]->isModificado();
    QString clear = t[txtPassword]->Text().toString();
    // Reached only when the box was not edited: the old value is turned back into clear text here
    // so that the sealing step below treats it like a newly typed one.
    if (!cambiarPassword && kv::kiosko::passwordAntiguo(anterior)) {
        cambiarPassword = true;
        clear = kv::kiosko::passwordKiosko(anterior);
    }
    QString sellado;
    // Sealing comes before the statement is built, so a failure leaves the stored row exactly as
    // it was.
    if (cambiarPassword && !archivo && !kv::kiosko::sellarPasswordKiosko(clear, sellado)) {
        kv::MsgBox(QStringLiteral("No fue posible proteger la contraseña."), kv::vbCritical);
        cancel = true;
        return;
    }

    tSqlMake m(&kv::cnn());
    m.Inicializa(QStringLiteral("CATALOGO EMPRESAS KIOSKO"), esUpdate);
    m.AddKey(QStringLiteral("Clave"), qlonglong(n), true, tSqlMake::Long);
    m.Add(t[txtNombre]);
    // On a change (esUpdate 2) the flag follows cambiada, and for BDPASS below it follows
    // cambiarPassword; in any other mode both columns are passed with true, so a new row gets
    // them.
    m.Add(QStringLiteral("Nomina"), base, cambiada || esUpdate != 2, tSqlMake::String);
    m.Add(QStringLiteral("ACTUALIZACION"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
    m.Add(QStringLiteral("Usuario"), qlonglong(Usuario().USER_ID), true, tSqlMake::Long);
    m.Add(QStringLiteral("TIPOBD"), t[txtTipo]->Text().toString(), true, tSqlMake::String);
    m.Add(QStringLiteral("BDSERVER"), t[txtServidor]->Text().toString(), true, tSqlMake::String);
    m.Add(QStringLiteral("BDUSUARIO"), t[txtUsuario]->Text().toString(), true, tSqlMake::String);
    m.Add(QStringLiteral("BDPASS"), sellado, cambiarPassword || esUpdate != 2, tSqlMake::String);
    // Run here with bound values; what the reporter shows is the masked text.
    for (;;) {
        // Zero or more means the statement ran; only a negative result goes to the error dialog.
        if (m.Run() >= 0) break;
        // Retry runs the same prepared statement again. Any other answer gives up and keeps the
        // typed password in its box for another attempt.
        if (ManejaError(kCatKioModulo, QStringLiteral("nBarra1_Grabar"), m.shown()) != kv::vbRetry) {
            cancel = true;
            return;
        }
    }
    // Reached only once the row is stored, so the password does not stay in the window after a
    // save.
    vacia(t[txtPassword]);
    tBitacora().Grabar(Usuario().USER_ID, 5, n, 0, 0, 0, 0);
}

void VA_CATEMP_KIOSKO::nBarra1_Imprimir()
{
    Reporte();
}

void VA_CATEMP_KIOSKO::Reporte()
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("select  * from [CATALOGO EMPRESAS KIOSKO] order by CLAVE"), {},
                                   kv::sql::Donde(kCatKioModulo, QStringLiteral("Reporte")));
    // A failed query ends here, before the printer has started a report that would need closing.
    if (!rs.ok()) return;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Catálogo de Empresas Kiosko Web"));
    p.AgregaEncabezado(QStringLiteral("Empresa   Descripción                   Nombre Base de datos      Servidor             "));
    for (; !rs.eof(); rs.moveNext()) {
        // Cancelling leaves the loop but not the method, so TerminaReporte still closes the report
        // that was begun.
        if (p.Cancelado()) break;
        // The columns must match the heading above: the number field and its spaces fill ten
        // characters, as "Empresa   " does, and the name starts at the eleventh. Widening one
        // means widening the other.
        p.ImprimeFormato(QStringLiteral("    ###   \\                          \\  \\                      \\  \\                   \\"),
                         rs.toLong(QStringLiteral("Clave")), rs.text(QStringLiteral("Nombre")).trimmed(),
                         rs.text(QStringLiteral("Nomina")).trimmed(), rs.text(QStringLiteral("BdServer")).trimmed());
    }
    p.TerminaReporte();
}

void VA_CATEMP_KIOSKO::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::devices
