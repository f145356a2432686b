/*
 * Edits the companies whose payroll is imported: how to reach each one's database and which
 * concepts and payroll filters apply to it. A record lives in two places, the connection data in
 * the CATALOGO EMPRESAS table and the six concept settings in the register, under keys made from
 * the company number. nBarra1_Leer joins the two on screen; nBarra1_Grabar validates first, then
 * stores the table row and only afterwards the settings. The order of the boxes differs from that
 * of the settings, and each method has its own table to translate between them.
 */
#include "personnel/VA_CATEMP.h"

#include "controls/nBarra.h"
#include "controls/nConnection.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tBitacora.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "personnel/EmpresasNomina.h"

#include <QCloseEvent>

namespace {

// Names the window and identifies it in the errors reported from the methods below.
const QString kCatEmpModulo = QStringLiteral("VA_CATEMP");

// The payroll company's own boxes, after the connection boxes.
const ui::Texto kCatEmpPrefijo{"nText1_3", nText::numeros, "Consecutivo nómina :", 2400, 240, 2940, 4200, 8, "PrefijoNomina"};
// Only displays the date: nBarra1_Grabar writes the current day to this column and does not read
// the box.
const ui::Texto kCatEmpActualizacion{"nText1_4", nText::fecha, "Última actualización :", 2200, 4700, 2940, 4540, 0, "Actualizacion"};

// The position in this array is the box's index in m_text2. The constructor, the loading order and
// the saving order all depend on it, so a box cannot be moved here alone.
const ui::Texto kCatEmpAjustes[6] = {
    {"nText2_1", nText::Catalogos, "Días laborados ", 1700, 240, 1260, 4000, 3},
    {"nText2_2", nText::Catalogos, "Sép. día", 1500, 4700, 1260, 3800, 3},
    {"nText2_3", nText::Catalogos, "Faltas ", 1700, 240, 1620, 4000, 3},
    {"nText2_4", nText::Catalogos, "Séptimo faltas", 1500, 4700, 1620, 3800, 3},
    // the payroll types each pair of concepts applies to, read by the run as selections
    {"nText2_5", nText::Seleccion, "Días laborados ", 1700, 240, 2610, 9000, 100},
    {"nText2_6", nText::Seleccion, "Faltas ", 1700, 240, 2970, 9000, 100},
};

} // namespace

// The database type list must be prepared before aplicaTipo and InitData run, and the handlers are
// connected before InitData so that a record it loads finds them.
VA_CATEMP::VA_CATEMP(QWidget* parent) : QWidget(parent)
{
    setObjectName(kCatEmpModulo);
    setWindowTitle(QStringLiteral("Catálogo de empresas"));
    resize(ui::px(9800), ui::px(8400));
    ui::Constructor b(this);

    colocaBarra(b, this, QStringLiteral("EMPRESAS"));

    auto* marco = b.marco(this, {"", "Catálogo de empresas a importar de Paylorn :", 120, 1080, 9500, 3400, frCaptionLine});
    colocaConexion(b, marco);
    m_text1[txtPrefijo] = b.texto(marco, kCatEmpPrefijo);
    m_text1[txtActualizacion] = b.texto(marco, kCatEmpActualizacion);
    auto* conceptos = b.marco(this, {"", "", 120, 4600, 9500, 3500});
    b.etiqueta(conceptos, {"", "Opción especial para enviar en prenómina el concepto de días laborados o faltas de esta empresa cuando "
                               "la instalación general es no enviarlo",
                           240, 360, 9000, 450});
    b.etiqueta(conceptos, {"", "Concepto", 1940, 960, 1500});
    b.etiqueta(conceptos, {"", "Filtro de nóminas. Dejar vació para aplicar en todas. Claves de nóminas separadas por comas o guiones.",
                           240, 2060, 9000, 450});
    for (int i = 0; i < 6; ++i) m_text2[i] = b.texto(conceptos, kCatEmpAjustes[i]);
    b.terminar();

    // Only the first four boxes pick a concept; the last two hold payroll filters and get no
    // concept catalogue.
    for (int i = 0; i < 4; ++i) m_text2[i]->setCatalogo(QStringLiteral("Conceptos"));
    // The database types offered: on a server installation only the server kind (edition 31
    // also keeps the file kind).
    const bool servidor = kv::cnn().provider() == nProviderPostgres;
    // The last argument says whether the file kind is offered: true on an installation that does
    // not run on Postgres, and on a Postgres one only for edition 31.
    preparaConexion(this, QStringLiteral("Empresas"), !servidor || Insta::swEmpresa == Insta::kEdicion31);

    connect(m_barra, &nBarra::Leer, this, &VA_CATEMP::nBarra1_Leer);
    connect(m_barra, &nBarra::Grabar, this, &VA_CATEMP::nBarra1_Grabar);
    connect(m_barra, &nBarra::Imprimir, this, &VA_CATEMP::nBarra1_Imprimir);
    aplicaTipo();
    m_barra->InitData();
}

// Fills what the bar does not: the connection boxes through leeConexion and the six settings from
// the register.
void VA_CATEMP::nBarra1_Leer(nRecordset& rs, int& esUpdate)
{
    m_alta->setVisible(esUpdate == 1);
    if (rs.eof()) {
        // a new company is a file company where that kind is offered; otherwise the server kind,
        // never an empty type that no process could open
        m_text1[txtTipo]->setText(QStringLiteral("A"));
        // If the list does not offer "A", the box does not take it and reads back as something
        // else; that is how this code learns that it must choose by position instead.
        if (m_text1[txtTipo]->Text().toString() != QLatin1String("A")) m_text1[txtTipo]->setListIndex(1);
        // The default was set by code, so it must not count as a change made by the user.
        m_text1[txtTipo]->setModificado(false);
    }
    leeConexion();
    const long n = clave();
    const QStringList& nombres = kv::personnel::EmpresasNomina::ajustes();
    // the boxes in window order: days worked, its seventh day, absences, its seventh day, filters
    const int orden[6] = {0, 1, 3, 4, 2, 5};
    // orden gives the setting for each box: box 2, the absences concept, takes setting 3, while
    // box 4, the first filter, takes setting 2. The mark is cleared so that loading does not look
    // like editing.
    for (int i = 0; i < 6; ++i) {
        nText* t = m_text2[i];
        t->setText(RutinasAsistencia::RegisterGet(kv::personnel::EmpresasNomina::claveRegistro(n, nombres[orden[i]])));
        t->setModificado(false);
    }
}

// Works in a fixed order: filters, password, table row, settings, log. Whatever can be refused is
// checked before the first write, and each failure sets cancel and returns, so the settings are
// not touched unless the row was stored.
void VA_CATEMP::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    ssql.clear();
    // A payroll filter the run could not read would apply the company's concepts to no payroll:
    // refused by name, and nothing is stored.
    for (nText* f : {m_text2[4], m_text2[5]})
        if (!kv::FiltroEmpleados::textoValido(f->Text().toString().trimmed())) {
            kv::MsgBox(kv::FiltroEmpleados::mensaje(f->Caption()), kv::vbExclamation);
            f->setFocus(Qt::OtherFocusReason);
            cancel = true;
            return;
        }
    nText** t = m_text1;
    bool cambiada = false;
    // baseAGrabar returns the database to store and reports through cambiada whether it has to be
    // written.
    const QString base = baseAGrabar(cambiada);
    // The password goes to the table sealed; a box left untouched keeps the stored one.
    const QString typed = t[txtPassword]->Text().toString();
    // Stays empty when nothing was typed. The column is written only if the box was modified, so
    // this empty value does not replace a stored password that the user left alone.
    QString sellado;
    if (!typed.isEmpty()) {
        QString error;
        sellado = Secrets::seal(typed, &error);
        // An empty result means that sealing failed. The save stops here, so the typed text is not
        // stored in its place.
        if (sellado.isEmpty()) {
            kv::MsgBox(QStringLiteral("No fue posible proteger la contraseña: ") + error, kv::vbCritical);
            cancel = true;
            return;
        }
    }

    const long n = clave();
    tSqlMake m(&kv::cnn());
    m.Inicializa(QStringLiteral("CATALOGO EMPRESAS"), esUpdate);
    m.AddKey(QStringLiteral("Clave"), qlonglong(n), true, tSqlMake::Long);
    m.Add(t[txtNombre]);
    m.Add(QStringLiteral("Nomina"), base, cambiada, tSqlMake::String);
    m.Add(t[txtPrefijo]);
    m.Add(QStringLiteral("Actualizacion"), QDate::currentDate(), true, tSqlMake::Date);
    m.Add(QStringLiteral("Usuario"), qlonglong(Usuario().USER_ID), true, tSqlMake::Long);
    m.Add(t[txtTipo]);
    m.Add(t[txtServidor]);
    m.Add(t[txtUsuario]);
    m.Add(QStringLiteral("BDPASS"), sellado, t[txtPassword]->isModificado(), tSqlMake::String);
    // Run here with bound values; what the reporter shows is the masked text.
    for (;;) {
        if (m.Run() >= 0) break;
        // Retry runs the statement already built, with the same values; another answer keeps the
        // window's changes and stores nothing.
        if (ManejaError(kCatEmpModulo, QStringLiteral("nBarra1_Grabar"), m.shown()) != kv::vbRetry) {
            cancel = true;
            return;
        }
    }
    // Reached only once the row is stored. After a failed save the typed password is still in its
    // box for another attempt.
    vacia(t[txtPassword]);

    const QStringList& nombres = kv::personnel::EmpresasNomina::ajustes();
    // The inverse of orden in nBarra1_Leer: setting 3 is taken from box 2 there and here, and
    // setting 2 from box 4. If one table changes the other must follow, or a saved setting would
    // come back in the wrong box.
    const int caja[6] = {0, 1, 4, 2, 3, 5}; // box of each setting, in writing order
    for (int i = 0; i < 6; ++i)
        RutinasAsistencia::RegisterPut(kv::personnel::EmpresasNomina::claveRegistro(n, nombres[i]), m_text2[caja[i]]->Text().toString());
    // Comes last, so a save that was refused or failed leaves no entry from here.
    tBitacora().Grabar(Usuario().USER_ID, 5, n, 0, 0, 0, 0);
}

// Prints the companies in key order. A query that fails returns before the report is started; once
// started, TerminaReporte closes it even if the user cancels halfway.
void VA_CATEMP::nBarra1_Imprimir()
{
    sPrinter& p = kv::printer();
    nRecordset rs = kv::sql::abrir(QStringLiteral("select  * from [CATALOGO EMPRESAS] order by CLAVE"), {},
                                   kv::sql::Donde(kCatEmpModulo, QStringLiteral("Reporte")));
    if (!rs.ok()) return;
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Reporte de Empresas"));
    // Each heading replaces exactly as many blanks as it has letters, 11 for "Descripción", so the
    // ones after it do not shift. Offsets here count from 0 and the printing columns below from 1:
    // offset 10 matches column 11, 40 matches 41 and 116 matches 117.
    QString enc(131, QLatin1Char(' '));
    enc.replace(0, 7, QStringLiteral("Empresa"));
    enc.replace(10, 11, QStringLiteral("Descripción"));
    enc.replace(40, 30, QStringLiteral("Ruta o Nombre de base de datos"));
    enc.replace(116, 14, QStringLiteral("Servidor (SQL)"));
    p.AgregaEncabezado(enc);
    for (; !rs.eof() && !p.Cancelado(); rs.moveNext()) {
        p.ImprimeNumero(double(rs.toLong(QStringLiteral("Clave"))), 2, 0, false, false, 6);
        p.Imprime(rs.text(QStringLiteral("Nombre")).trimmed(), 28, 11);
        p.Imprime(rs.text(QStringLiteral("Nomina")).trimmed(), 75, 41);
        p.Imprime(rs.text(QStringLiteral("BdServer")).trimmed(), 23, 117);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

void VA_CATEMP::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
