/*
 * Edits the catalogue of permits and additional concepts, prints it and sends it to the kiosk
 * service. The bar loads and saves one record through nBarra1_Leer and nBarra1_Grabar, while
 * diseno shows the calculation frame only for the additional-concept kind. The kiosk button runs a
 * separate path: ExportaChecadasAKiosko asks armaJsonPermisosEspeciales for the body, passes it to
 * EnviarJson and shows the two counts that come back. That path reads the table, so edits not yet
 * saved are not sent.
 */
#include "personnel/VA_CATCON.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/JSON.h"
#include "core/Kiosko.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>

namespace kv::personnel {

namespace {
// Serves both as the window's object name and as the module name given to the error handler.
const QString kConModulo = QStringLiteral("VA_CATCON");
// Frame1's top, clear of the additional-concept frame above it (once both are rounded to
// pixels); it stays there when that frame hides, so no box moves under the mouse.
constexpr int kConFrame1Abajo = 2640;
// Room of a list box besides its caption and text: its button and the edit margins.
constexpr int kConMargenLista = 28;
// Must agree with case 6 of nombreTipo and with the number stored in TipoMov; diseno compares
// against it.
constexpr int kConTipoAdicional = 6;

// The listing's header lines: each heading at its 1-based column.
QString conRenglon(std::initializer_list<std::pair<int, const char*>> textos, int ancho)
{
    QString s(ancho, QLatin1Char(' '));
    for (const auto& [columna, texto] : textos) {
        // Converted from UTF-8 before measuring, so an accented letter counts as one character:
        // "Descripción" takes 11 places, not 12.
        const QString t = QString::fromUtf8(texto);
        s.replace(columna - 1, t.size(), t);
    }
    return s;
}
} // namespace

// The numbers are the values stored in TipoMov, so they must not be renumbered. An unknown kind
// gives an empty name, which the listing prints as a blank.
QString VA_CATCON::nombreTipo(int tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("Permiso con goce parcial");
    case 2: return QStringLiteral("Permiso sin goce parcial");
    case 4: return QStringLiteral("Permiso con goce día completo");
    case 5: return QStringLiteral("Permiso Sin goce día completo");
    case 6: return QStringLiteral("Concepto adicional");
    case 7: return QStringLiteral("Omisión de entrada");
    case 8: return QStringLiteral("Omisión de salida");
    default: return QString();
    }
}

// Builds the controls, fills the lists and connects the events. The indexes of nText1 do not
// follow the screen order, and the other methods address the boxes by them, so an index must keep
// its meaning.
VA_CATCON::VA_CATCON(QWidget* parent) : QWidget(parent)
{
    setObjectName(kConModulo);
    setWindowTitle(QStringLiteral("Catálogo de incidencias"));
    resize(ui::px(8700), ui::px(5400));
    ui::Constructor b(this);

    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->move(ui::px(120), ui::px(60));
    auto* marco = b.marco(this, {"", "Catálogo de permisos especiales y conceptos adicionales", 120, 720, 8400, 1380, frCaptionLine});
    nText1[0] = b.texto(marco, {"nText1_0", nText::GetId, "Número de permiso:", 2000, 240, 420, 2800, 3, "Clave"});
    nText1[0]->setCatalogo(QStringLiteral("MOVIMIENTOS"));
    nText1[0]->setEditPermiteCero(false);
    slblAlta = b.etiqueta(marco, {"slblAlta", "ALTA: Registro nuevo", 5400, 450, 2800});
    slblAlta->hide();
    nText1[1] = b.texto(marco, {"nText1_1", nText::Alfabetico, "Nombre del permiso:", 2000, 240, 735, 7900, 50, "Nombre"});
    nText1[5] = b.texto(marco, {"nText1_5", nText::Alfabetico, "Descripción corta:", 2000, 240, 1050, 3500, 10, "NombreCorto"});
    nText1[3] = b.texto(marco, {"nText1_3", nText::ComboList, "Tipo de movimiento :", 2000, 4000, 1050, 4140, 0, "TipoMov"});
    // The kind list shows its longest name whole, in the box and in the list it opens.
    {
        const QFontMetrics fm(nText1[3]->font());
        int largo = 0;
        // Each name goes in with its kind as the item's number, and that number is what diseno
        // later reads back. A new kind has to be added here as well as in nombreTipo.
        for (int tipo : {1, 2, 4, 5, 6, 7, 8}) {
            nText1[3]->AddItem(nombreTipo(tipo), QVariant(), tipo);
            largo = std::max(largo, fm.horizontalAdvance(nombreTipo(tipo)));
        }
        // The shortfall in pixels: a caption of 130, a longest name of 190 and the margin of 28
        // need 348, so a box 300 wide grows by 48. A box that is already wide enough is left
        // alone.
        const int falta = nText1[3]->captionPixels() + largo + kConMargenLista - nText1[3]->width();
        if (falta > 0) nText1[3]->resize(nText1[3]->width() + falta, nText1[3]->height());
    }

    // Shown only for an additional concept: how it is calculated and its value.
    Frame2 = b.marco(this, {"Frame2", "", 120, 2220, 8400, 330, frCaptionNone});
    nText1[7] = b.texto(Frame2, {"nText1_7", nText::ComboList, "Forma de cálculo", 2000, 120, 30, 4000, 0, "FORMACALC"});
    nText1[8] = b.texto(Frame2, {"nText1_8", nText::numeros, "Valor", 800, 4500, 30, 2400, 9.2, "VALOR"});

    Frame1 = b.marco(this, {"Frame1", "Conceptos de nómina", 120, kConFrame1Abajo, 8400, 2100});
    nText1[2] = b.texto(Frame1, {"nText1_2", nText::Catalogos, "Concepto de nómina:", 2000, 120, 450, 2900, 3, "Nomina"});
    nLabel1 = b.etiqueta(Frame1, {"nLabel1", "", 3200, 465, 5000});
    nText1[4] = b.texto(Frame1, {"nText1_4", nText::Catalogos, "Mandar séptimo a:", 2000, 120, 780, 2900, 3, "ConSep"});
    nLabel2 = b.etiqueta(Frame1, {"nLabel2", "", 3200, 795, 5000});
    nText1[6] = b.texto(Frame1, {"nText1_6", nText::Catalogos, "No. de veces", 2000, 120, 1110, 2900, 3, "NVECES"});
    nLabel3 = b.etiqueta(Frame1, {"nLabel3", "", 3200, 1125, 5000});
    nCheck1 = b.casilla(Frame1, {"nCheck1", "Enviar unidades de horas", 120, 1470, 4000});
    nCheck2 = b.casilla(Frame1, {"nCheck2", "Consume horas de politica", 120, 1770, 4000});

    // The frames keep one width, that of the widest (the kind list may have widened its own).
    const int ancho = std::max({marco->width(), nText1[3]->geometry().right() + ui::px(120), Frame1->width()});
    for (QWidget* f : {static_cast<QWidget*>(marco), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame1)})
        f->resize(ancho, f->height());

    nComando = b.boton(this, {"nComando", "Exportar catálogo de permisos a VuzeriRUV", 120, 4830, 4200, 400});
    nLabel4 = b.etiqueta(this, {"nLabel4", "Registros actualizados:\nRegistros nuevos:", 4500, 4790, 4000, 480});
    nLabel4->hide();
    b.terminar();

    // Pairs each concept box with the label beside it. The label is given by object name, so these
    // strings must match the names used when the labels were created.
    const struct {
        nText* t;
        const char* label;
    } conceptos[] = {{nText1[2], "nLabel1"}, {nText1[4], "nLabel2"}, {nText1[6], "nLabel3"}};
    for (const auto& c : conceptos) {
        c.t->setCatalogo(QStringLiteral("CONCEPTOS"));
        c.t->setLabel(QString::fromLatin1(c.label));
    }
    nText1[7]->AddItem(QStringLiteral("No definido"), QVariant(), 0);
    nText1[7]->AddItem(QStringLiteral("Unidades"), QVariant(), 1);
    nText1[7]->AddItem(QStringLiteral("Importe"), QVariant(), 2);
    nText1[7]->setListIndex(1);
    // Hidden when the company does not use permit hours. The box is still loaded and saved while
    // hidden, so an existing record keeps its mark.
    nCheck2->setVisible(ConfigEmpresa().HORASPERMISO != 0);
    // Both settings are read once, when the window is built; a later change to them takes effect
    // in a newly opened window.
    m_urlKiosko = RutinasAsistencia::RegisterGet(QStringLiteral("URL_KIOSKO")).trimmed();
    m_nomEmp = RutinasAsistencia::RegisterGet(QStringLiteral("NOM_EMP")).trimmed();

    const bool puede = Usuario().Permiso(1);
    nBarra1->EnableMODIFICAR(puede);
    nText1[0]->setEditCatalogoNuevos(puede);

    // Connected to both events so that the frame follows the kind whether the list is clicked or
    // its value is reported as modified.
    connect(nText1[3], &nText::Click, this, &VA_CATCON::diseno);
    connect(nText1[3], &nText::Modificado, this, &VA_CATCON::diseno);
    // The check boxes are not tied to a column the way the text boxes are, so they tell the bar
    // about a change themselves.
    for (nCheck* c : {nCheck1, nCheck2})
        connect(c, &nCheck::Click, this, [this] { nBarra1->setModificado(true); });
    connect(nComando, &nButton::Click, this, &VA_CATCON::ExportaChecadasAKiosko);
    connect(nBarra1, &nBarra::Leer, this, &VA_CATCON::nBarra1_Leer);
    connect(nBarra1, &nBarra::Grabar, this, &VA_CATCON::nBarra1_Grabar);
    connect(nBarra1, &nBarra::Imprimir, this, &VA_CATCON::nBarra1_Imprimir);
    nBarra1->setAdoTabla(QStringLiteral("MOVIMIENTOS"));
    // Sets the frame's first state, before any record has been read.
    diseno();
}

// Relies on the list's Text() giving the number of the chosen item, not its name. Hiding the frame
// does not clear its two boxes, and nBarra1_Grabar still takes their values into account.
void VA_CATCON::diseno()
{
    const bool adicional = nText1[3]->Text().toInt() == kConTipoAdicional;
    Frame2->setVisible(adicional);
}

// Loads only what the bar's column names do not cover: the two check boxes and the new-record
// notice.
void VA_CATCON::nBarra1_Leer(nRecordset& rs, int& esUpdate)
{
    // A new record has no row to read, so the fields of rs are not touched.
    if (esUpdate == sqlInsert) {
        slblAlta->show();
        return;
    }
    slblAlta->hide();
    nCheck1->setValue(rs.toBool(QStringLiteral("UNIDADESHORA")));
    nCheck2->setValue(rs.toBool(QStringLiteral("CONSUMESALDO")));
    // The kind may differ from that of the previous record, so the frame has to be decided again.
    diseno();
}

// Checks the key, then builds and runs the statement itself, leaving ssql empty. A refused key or
// a failed statement sets cancel.
void VA_CATCON::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    ssql.clear();
    // Outside edition 751 the kinds are keyed 1 to 99; a larger key is refused rather than turned
    // into 99, which overwrote that kind.
    if (Insta::swEmpresa != Insta::kEdicionZeltamora && nText1[0]->Text().toLongLong() > 99) {
        kv::MsgBox(QStringLiteral("El número de permiso debe estar entre 1 y 99."), kv::vbExclamation);
        cancel = true;
        return;
    }
    tSqlMake m;
    m.Inicializa(QStringLiteral("CATALOGO MOVIMIENTOS"), esUpdate);
    m.AddKey(nText1[0]);
    m.Add(nText1[1]);
    m.Add(nText1[2]);
    m.Add(nText1[3]);
    // The date and the user are written on each save, so the row tells who stored it last and
    // when.
    m.Add(QStringLiteral("Actualizacion"), QDate::currentDate(), true, tSqlMake::DateTime);
    m.Add(QStringLiteral("Usuario"), Usuario().USER_ID);
    m.Add(nText1[4]);
    m.Add(nText1[5]);
    m.Add(nText1[6]);
    m.Add(QStringLiteral("UNIDADESHORA"), nCheck1->Value(), true, tSqlMake::Boolean);
    // An update writes the calculation form and the value only when their boxes were changed; a
    // new record takes them in any case, so it starts with what the window shows.
    m.Add(QStringLiteral("FORMACALC"), nText1[7]->Text().toInt(), nText1[7]->isModificado() || esUpdate != sqlUpdate);
    m.Add(QStringLiteral("VALOR"), nText1[8]->Text().toString(), nText1[8]->isModificado() || esUpdate != sqlUpdate);
    m.Add(QStringLiteral("CONSUMESALDO"), nCheck2->Value(), true, tSqlMake::Boolean);
    if (m.Execute() < 0) cancel = true;
}

void VA_CATCON::nBarra1_Imprimir()
{
    Reporte();
}

// Static, so the listing can be printed without opening the window. The rows come in whatever
// order the database returns them, since the query asks for none.
void VA_CATCON::Reporte()
{
    const QString sql = QStringLiteral("Select * from [Catalogo Movimientos]");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        // Retry opens the same query again; with another answer the method leaves before the
        // report is started, so no report is left open.
        if (ManejaError(kConModulo, QStringLiteral("Reporte"), sql) != kv::vbRetry) return;
    }
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Catálogo de permisos especiales y conceptos adicionales"));
    p.AgregaEncabezado(conRenglon({{43, "Descripción"}, {57, "Tipo de"}, {91, "C o n c e p t o s"}, {121, "Consume"}}, 130));
    p.AgregaEncabezado(conRenglon({{1, "Clave"}, {9, "Nombre"}, {43, "corta"}, {57, "movimiento"}, {86, "Nómina"},
                                   {94, "Séptimo"}, {103, "No. veces"}, {114, "Forma"}, {121, "Saldo"}},
                                  125));
    p.AgregaEncabezado(QString());
    for (; !rs.eof(); rs.moveNext()) {
        // Cancelling leaves the loop but not the method, so TerminaReporte still closes the
        // report.
        if (p.Cancelado()) break;
        // The mask has eight fields, filled in order by the eight values after it. Its blanks are
        // what line the fields up with the headings: the name field begins at column 9, where
        // "Nombre" stands. Moving a heading means changing the mask too.
        p.ImprimeFormato(QStringLiteral("  ###   \\                             \\   \\         \\   \\                         \\     ###      ###"
                                        "        ###         \\    \\"),
                         rs.toLong(QStringLiteral("Clave")), rs.text(QStringLiteral("Nombre")), rs.text(QStringLiteral("NOMBRECORTO")),
                         nombreTipo(int(rs.toLong(QStringLiteral("TIPOMOV")))), rs.toLong(QStringLiteral("Nomina")),
                         rs.toLong(QStringLiteral("CONSEP")), rs.toLong(QStringLiteral("NVECES")),
                         rs.toBool(QStringLiteral("CONSUMESALDO")) ? QStringLiteral("Sí") : QStringLiteral("No"));
    }
    p.TerminaReporte();
}

// The closing message that nothing was updated covers an empty catalogue, a failed exchange and an
// answer of zero for both counts, because all of them leave the sum at 0.
void VA_CATCON::ExportaChecadasAKiosko()
{
    long actualizados = 0, agregados = 0, cuenta = 0;
    const QString texto = armaJsonPermisosEspeciales(cuenta);
    if (cuenta > 0) EnviarJson(texto, actualizados, agregados);
    if (actualizados + agregados > 0)
        nLabel4->setCaption(QStringLiteral("Registros actualizados: ") + RutinasAsistencia::PadR(QVariant(qlonglong(actualizados)), 5)
                            + QStringLiteral("     \nRegistros nuevos: ") + RutinasAsistencia::PadR(QVariant(qlonglong(agregados)), 5));
    else
        nLabel4->setCaption(QStringLiteral("No se actualizó ningún registro."));
    nLabel4->show();
}

// Returns the catalogue as JSON and its number of rows in cuenta. The count is set only once there
// is something to send, so a missing company name, a failed query and an empty table give 0 and an
// empty text.
QString VA_CATCON::armaJsonPermisosEspeciales(long& cuenta) const
{
    cuenta = 0;
    if (m_nomEmp.isEmpty()) return QString();
    const QString sql = QStringLiteral("SELECT * FROM [Catalogo Movimientos] ");
    nRecordset rs;
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(kConModulo, QStringLiteral("armaJsonPermisosEspeciales"), sql) != kv::vbRetry) return QString();
    }
    // Built as values and written by the JSON writer: a name with an apostrophe travels whole.
    QVariantList lista;
    for (; !rs.eof(); rs.moveNext()) {
        // Created anew for each row, so no value is carried over from the previous one.
        JSON::Dict e;
        e.insert(QStringLiteral("Clave"), qlonglong(rs.toLong(QStringLiteral("Clave"))));
        e.insert(QStringLiteral("Nombre"), rs.text(QStringLiteral("Nombre")));
        e.insert(QStringLiteral("TipoPermiso"), qlonglong(rs.toLong(QStringLiteral("TIPOMOV"))));
        lista.append(QVariant::fromValue(e));
    }
    if (lista.isEmpty()) return QString();
    // The list is added to the fields that Kiosko::base() supplies, not sent on its own.
    JSON::Dict d = kv::Kiosko::base();
    d.insert(QStringLiteral("ListaPermisosEspeciales"), lista);
    cuenta = long(lista.size());
    return JSON::ToJson(QVariant::fromValue(d));
}

// Both counts are zeroed first and set only after a valid answer, so each early return reports
// that nothing was done.
void VA_CATCON::EnviarJson(const QString& cuerpo, long& actualizados, long& agregados) const
{
    actualizados = 0;
    agregados = 0;
    // Lets pending events such as repaints run before the exchange begins.
    QCoreApplication::processEvents();
    // The body is turned back into a dictionary because Kiosko::enviar takes one; the parsed value
    // also serves to show the content if the service refuses it.
    const QVariant leido = JSON::ParseJson(cuerpo);
    const JSON::Dict d = leido.value<JSON::Dict>();
    kv::Kiosko::Respuesta r;
    for (;;) {
        // Clears the previous attempt's error so that ManejaError reports only the current one.
        Globales::clearErr();
        if (m_urlKiosko.isEmpty())
            Globales::raiseErr(Globales::ErrClass::Other, 5, QStringLiteral("No está configurada la dirección del kiosko (URL_KIOSKO)."));
        else {
            r = kv::Kiosko::enviar(QStringLiteral("PermisosEspecialesPUT"), d);
            // Only a request that could not be sent is offered for retry. One that was answered
            // leaves the loop whatever its status, which is judged below.
            if (r.enviada) break;
            Globales::raiseErr(Globales::ErrClass::Other, 5, QStringLiteral("No se pudo conectar con el kiosko: ") + m_urlKiosko);
        }
        if (ManejaError(kConModulo, QStringLiteral("EnviarJson")) != kv::vbRetry) return;
    }
    if (r.status == 200) {
        if (!r.texto.contains(QLatin1Char(','))) {
            kv::MsgBox(QStringLiteral("Falló respuesta.\n") + r.texto, kv::vbExclamation);
            return;
        }
        // The expected answer is updated and new, separated by a comma: "12,3" gives 12 updated
        // and 3 new. Anything after a second comma is ignored.
        const QStringList partes = r.texto.split(QLatin1Char(','));
        bool ok1 = false, ok2 = false;
        const long a = partes.value(0).trimmed().toLong(&ok1);
        const long n = partes.value(1).trimmed().toLong(&ok2);
        // The numbers are held in locals until both have been read, so "12,x" raises the error and
        // leaves both counts at 0 instead of reporting half an answer.
        if (!ok1 || !ok2) {
            Globales::raiseErr(Globales::ErrClass::Other, 13, QStringLiteral("Respuesta del kiosko no válida: ") + r.texto);
            ManejaError(kConModulo, QStringLiteral("EnviarJson"));
            return;
        }
        actualizados = a;
        agregados = n;
        kv::MsgBox(QStringLiteral("Finalizado"), kv::vbInformation);
        return;
    }
    // Any status other than 200 ends here: the content sent is shown first, then the service's own
    // text, and the counts stay at 0.
    kv::MsgBox(QStringLiteral("json:\n") + JSON::ToJson(leido));
    kv::MsgBox(QStringLiteral("Error-") + r.texto, kv::vbInformation);
}

void VA_CATCON::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::personnel
