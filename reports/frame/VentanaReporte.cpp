/*
 * Builds a report's window from its Definicion and carries values between its controls and a
 * SeleccionReporte. The constructor makes the boxes and the status and order choosers; a report's
 * own options are then added through opcion or lugarOpcion, and terminar must come last, as it
 * sizes the frames, creates the print bar and loads the defaults. A print click runs imprimir, for
 * which seleccion() reads the panel and devolver() puts the cleaned intervals back. Saved options
 * are written after a run or on closing, as the definition says, and a close requested during a
 * run is held until it ends.
 */
#include "reports/frame/VentanaReporte.h"

#include "controls/nCheck.h"
#include "controls/nConnection.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/ui/BarraListado.h"
#include "core/ui/Constructor.h"
#include "payroll/prenomina/OpcionesPrenomina.h"

#include <QCloseEvent>

namespace kv::reports {

namespace {
// Panel geometry in twips: the selection frame on the left, order, status and options on the right.
constexpr int marcoX = 120, marcoY = 120, margen = 180, primeraFila = 330, paso = 360;
constexpr int anchoSeleccion = 6900, anchoOpciones = 4800, anchoCaption = 2100;
constexpr int anchoFecha = 1400, altoBarra = 720;

// List positions start at 1. A missing control, an empty list or no choice gives 0, which
// seleccion() turns into its own default for status and order.
int valorElegido(nText* t)
{
    if (!t || t->ListCount() == 0) return 0;
    const int i = t->ListIndex();
    return i >= 1 ? int(t->ItemData(i).toLongLong()) : 0;
}

// Blank, unreadable and zero dates all come back as a null QDate, so callers need only isValid().
QDate fechaDeCaja(nText* t)
{
    const QVariant v = t->Text();
    if (!v.isValid() || v.toString().trimmed().isEmpty()) return {};
    const QDate d = nConnection::toDateTime(v).date();
    return d.isValid() && !Sql::isZeroDate(d) ? d : QDate();
}
} // namespace

// The number of each pair becomes the item's data, which seleccion() returns as orden.
QList<QPair<QString, int>> VentanaReporte::ordenesComunes()
{
    return {{QStringLiteral("Numérico"), 1}, {QStringLiteral("Alfabético"), 2}, {QStringLiteral("Departamental"), 3}};
}

VentanaReporte::VentanaReporte(Definicion d, QWidget* parent)
    : QWidget(parent), m_def(std::move(d)), m_b(std::make_unique<ui::Constructor>(this))
{
    setObjectName(m_def.id);
    setWindowTitle(m_def.nombre);
    construirCajas();
}

// Defaulted here, where ui::Constructor is a complete type, as unique_ptr needs in order to delete
// it.
VentanaReporte::~VentanaReporte() = default;

ui::Constructor& VentanaReporte::constructor()
{
    return *m_b;
}

// Places one row per box in the definition's order, y being the top of the next free row. The
// height of 600 given to both frames is provisional; terminar replaces it once all rows are known.
void VentanaReporte::construirCajas()
{
    ui::Constructor& b = *m_b;
    nFrame4 = b.marco(this, {"nFrame4", m_def.seleccionCaption, marcoX, marcoY, anchoSeleccion, 600, frCaptionLine});
    // Leaves a margin on both sides: 6900 - 2 * 180 = 6540 twips.
    const int w = anchoSeleccion - 2 * margen;
    int y = primeraFila;
    // Starting from a role other than Desde gives a Hasta box that comes first its own row.
    Rol anterior = Rol::Texto;
    for (const CajaReporte& c : m_def.cajas) {
        const QString nombre = QStringLiteral("stxt(%1)").arg(c.indice);
        const QString caption = QString::fromUtf8(c.caption);
        nText* t = nullptr;
        switch (c.rol) {
        case Rol::Reporte: t = b.texto(nFrame4, {nombre, nText::ComboList, caption, anchoCaption, margen, y, w}); break;
        case Rol::Titulo: t = b.texto(nFrame4, {nombre, nText::Alfabetico, caption, anchoCaption, margen, y, w, 80}); break;
        case Rol::Intervalo: t = b.texto(nFrame4, {nombre, nText::Seleccion, caption, anchoCaption, margen, y, w}); break;
        case Rol::Desde:
        case Rol::Fecha: t = b.texto(nFrame4, {nombre, nText::fecha, caption, anchoCaption, margen, y, anchoCaption + anchoFecha}); break;
        case Rol::Hasta:
            // y has already moved past the first date, so it steps back one row: with Desde at
            // 330, y is 690 and returns to 330. The box starts at 180 + 2100 + 1400 + 120 = 3800.
            // Only a Hasta listed directly after Desde is paired this way.
            if (anterior == Rol::Desde) {
                // Beside its first date, on the same row.
                y -= paso;
                t = b.texto(nFrame4, {nombre, nText::fecha, caption, 500, margen + anchoCaption + anchoFecha + 120, y, 500 + anchoFecha});
            } else {
                t = b.texto(nFrame4, {nombre, nText::fecha, caption, anchoCaption, margen, y, anchoCaption + anchoFecha});
            }
            break;
        case Rol::Agrupador:
            t = b.texto(nFrame4, {nombre, nText::Catalogos, caption, anchoCaption, margen, y, w});
            t->setCatalogo(QStringLiteral("AGRUPADORES"));
            t->setEditPermiteCero(true);
            break;
        case Rol::Texto: t = b.texto(nFrame4, {nombre, nText::Alfabetico, caption, anchoCaption, margen, y, w}); break;
        }
        m_stxt[c.indice] = t;
        anterior = c.rol;
        y += paso;
    }
    // These boxes share m_stxt with the definition's own, so a report with additional data must
    // not use indices 14 and 15 itself, or its boxes would be replaced in the map.
    if (m_def.adicionales) {
        for (int k : {kAdicional1, kAdicional2}) {
            m_stxt[k] = b.texto(nFrame4, {QStringLiteral("stxt(%1)").arg(k), nText::ComboList,
                                          k == kAdicional1 ? QStringLiteral("Adicional 1") : QStringLiteral("Adicional 2"),
                                          anchoCaption, margen, y, w});
            y += paso;
        }
    }
    Label1 = b.etiqueta(nFrame4, {"Label1", "Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14", margen, y + 60, w});
    m_yCajas = y + 60 + paso;

    nFrame5 = b.marco(this, {"nFrame5", "Opciones :", marcoX + anchoSeleccion + 120, marcoY, anchoOpciones, 600, frCaptionLine});
    m_yOpciones = primeraFila;
    // Combo1 and txtOrden are made only when the definition asks for them, so later code tests the
    // pointers before use.
    if (m_def.estatus) {
        const Lugar l = lugarOpcion();
        Combo1 = b.texto(nFrame5, {"Combo1", nText::ComboList, "Imprimir", 1100, l.x, l.y, l.w});
    }
    if (!m_def.ordenes.isEmpty()) {
        const Lugar l = lugarOpcion();
        txtOrden = b.texto(nFrame5, {"txtOrden", nText::ComboList, "Orden :", 1100, l.x, l.y, l.w});
    }
}

// Returns the current place and then moves the cursor down, so the order of calls is the order on
// screen. A row takes at least paso: an alto of 200 still advances 360, one of 1000 advances 1000.
// Calls after terminar no longer enlarge the frame.
VentanaReporte::Lugar VentanaReporte::lugarOpcion(int alto)
{
    const Lugar l{margen, m_yOpciones, anchoOpciones - 2 * margen};
    m_yOpciones += std::max(alto, paso);
    return l;
}

nCheck* VentanaReporte::opcion(const QString& nombre, const QString& caption, const QString& clave)
{
    const Lugar l = lugarOpcion();
    nCheck* c = m_b->casilla(nFrame5, {nombre, caption, l.x, l.y, l.w});
    // Without a key the check is neither loaded nor stored by the window, and the report has to
    // handle its value itself.
    if (!clave.isEmpty()) m_opciones.append({c, clave});
    return c;
}

void VentanaReporte::terminar()
{
    // A second call would create another navigation bar and reset what the user has entered.
    if (m_terminado) return;
    m_terminado = true;
    // Both frames take the height of the taller column, so their lower edges line up.
    const int alto = std::max(m_yCajas, m_yOpciones) + 120;
    nFrame4->setGeometry(ui::px(marcoX), ui::px(marcoY), ui::px(anchoSeleccion), ui::px(alto));
    nFrame5->setGeometry(ui::px(marcoX + anchoSeleccion + 120), ui::px(marcoY), ui::px(anchoOpciones), ui::px(alto));
    // The planned width is 120 + 6900 + 120 + 4800 + 120 = 12060 twips; it is only a minimum for
    // the final width below.
    const int ancho = marcoX + anchoSeleccion + 120 + anchoOpciones + marcoX;
    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setGeometry(0, ui::px(marcoY + alto + 120), ui::px(ancho), ui::px(altoBarra));
    connect(nNavigation1, &nNavigation::Click, this, [this](int& boton) { nNavigation1_Click(boton); });
    m_b->terminar();
    // The builder may have grown the frames to hold wider captions: the bar goes below them.
    const int abajo = std::max(nFrame4->geometry().bottom(), nFrame5->geometry().bottom()) + ui::px(120);
    // Everything here is in pixels: the widest of the grown right frame with its margin, the
    // planned width and the current width.
    const int derecha = std::max({nFrame5->geometry().right() + ui::px(marcoX), ui::px(ancho), width()});
    nNavigation1->setGeometry(0, abajo, derecha, ui::px(altoBarra));
    setMinimumSize(derecha, abajo + ui::px(altoBarra));
    resize(derecha, abajo + ui::px(altoBarra));
    // Loaded last, when the controls exist and each keyed option has been registered.
    cargarDefectos();
}

// Later steps override earlier ones: today's date gives way to the current payroll period, and the
// unpacked settings come after the single options. The status is filled after desempaquetar, so it
// starts at Vigentes whatever the packed key holds.
void VentanaReporte::cargarDefectos()
{
    // The report's name: the chooser's one item and the title.
    for (const CajaReporte& c : m_def.cajas) {
        nText* t = m_stxt[c.indice];
        switch (c.rol) {
        case Rol::Reporte:
            t->Clear();
            t->AddItem(m_def.nombre, 1, 1);
            t->setListIndex(1);
            break;
        case Rol::Titulo: t->setText(m_def.nombre); break;
        case Rol::Desde:
        case Rol::Hasta:
        case Rol::Fecha: t->setText(QDate::currentDate()); break;
        default: break;
        }
    }
    if (txtOrden) {
        txtOrden->Clear();
        for (const auto& o : m_def.ordenes) txtOrden->AddItem(o.first, o.second, o.second);
        txtOrden->setListIndex(1);
    }
    if (m_def.periodo) {
        m_periodo = periodoActual();
        // With no current period the boxes keep today's date. A one-day Fecha box keeps it in
        // either case.
        if (m_periodo.encontrado)
            for (const CajaReporte& c : m_def.cajas) {
                if (c.rol == Rol::Desde) m_stxt[c.indice]->setText(m_periodo.inicio);
                if (c.rol == Rol::Hasta) m_stxt[c.indice]->setText(m_periodo.fin);
            }
    }
    for (const auto& o : m_opciones) o.first->setValue(opcionGuardada(o.second));
    if (!m_def.claveEmpaquetada.isEmpty()) desempaquetar(RutinasAsistencia::RegisterGet(m_def.claveEmpaquetada));
    if (Combo1) {
        Combo1->Clear();
        int n = 0;
        // n is raised before each AddItem, so the items get 1, 2 and 3, the values of
        // EstatusReporte. The order of the names must follow that enum, also because the next
        // statement uses an enum value as a list position.
        for (const char* t : {"Todos", "Vigentes", "Bajas"}) ++n, Combo1->AddItem(QString::fromUtf8(t), n, n);
        Combo1->setListIndex(SeleccionReporte::Vigentes);
    }
    if (m_def.adicionales) CargaAdicionales();
}

void VentanaReporte::CargaAdicionales()
{
    for (int k : {1, 2}) {
        nText* t = stxt(k == 1 ? kAdicional1 : kAdicional2);
        if (!t) continue;
        const kv::payroll::ListaAdicional a = kv::payroll::CargaAdicionales(k);
        if (!a.cambia) continue; // no setting row: the box stays as it is
        // A disabled box keeps its old items and caption; seleccion() reads it as 0, so it filters
        // nothing.
        t->setEnabledProperty(a.habilitada);
        if (!a.habilitada) continue;
        t->Clear();
        t->setCaption(a.titulo);
        for (const auto& i : a.items) t->AddItem(i.texto, i.valor, i.valor);
    }
}

// Looks up with find, so asking for an index that has no box gives nullptr and adds no entry to
// the map.
nText* VentanaReporte::stxt(int n) const
{
    const auto it = m_stxt.find(n);
    return it == m_stxt.end() ? nullptr : it->second;
}

// Takes a copy of the panel as it is now; later edits do not reach it. The Reporte chooser is not
// read, since its one item is the report's own name.
SeleccionReporte VentanaReporte::seleccion() const
{
    SeleccionReporte s(m_def.cajas);
    for (const CajaReporte& c : m_def.cajas) {
        nText* t = stxt(c.indice);
        switch (c.rol) {
        case Rol::Titulo: s.titulo = t->Text().toString(); break;
        case Rol::Intervalo:
        case Rol::Texto: s.texto(c.indice) = t->Text().toString(); break;
        case Rol::Desde: s.desde = fechaDeCaja(t); break;
        case Rol::Hasta: s.hasta = fechaDeCaja(t); break;
        case Rol::Fecha: s.desde = s.hasta = fechaDeCaja(t); break;
        case Rol::Agrupador: s.agrupador = int(RutinasAsistencia::dval(t->Text().toString())); break;
        case Rol::Reporte: break;
        }
    }
    if (s.titulo.isEmpty()) s.titulo = m_def.nombre;
    s.estatus = Combo1 ? valorElegido(Combo1) : SeleccionReporte::Todos;
    if (s.estatus < SeleccionReporte::Todos) s.estatus = SeleccionReporte::Todos;
    s.orden = txtOrden ? std::max(1, valorElegido(txtOrden)) : 1;
    const auto adicional = [this](int k) {
        nText* t = stxt(k);
        return t && t->isEnabled() ? valorElegido(t) : 0;
    };
    s.adicional1 = adicional(kAdicional1);
    s.adicional2 = adicional(kAdicional2);
    return s;
}

// Only interval boxes go back, as theirs are the texts the filter rewrites.
void VentanaReporte::devolver(const SeleccionReporte& s)
{
    for (const CajaReporte& c : m_def.cajas)
        if (c.rol == Rol::Intervalo) stxt(c.indice)->setText(s.texto(c.indice));
}

bool VentanaReporte::enCurso() const
{
    // The bar exists only after terminar; until then no run can be in progress.
    return nNavigation1 && ui::listadoEnCurso(nNavigation1);
}

void VentanaReporte::guardarOpciones()
{
    for (const auto& o : m_opciones) guardarOpcion(o.second, o.first->Value());
}

void VentanaReporte::nNavigation1_Click(int boton)
{
    // Settings are stored after imprimir returns, so they hold the values the controls have at the
    // end of the run.
    ui::botonListado(this, nNavigation1, boton, [this] {
        imprimir();
        if (m_def.guardarAlCorrer) guardarOpciones();
        if (!m_def.claveEmpaquetada.isEmpty()) RutinasAsistencia::RegisterPut(m_def.claveEmpaquetada, empaquetar());
    });
    // A close asked for during the run waited for it to stop.
    if (boton == NavPrint && m_cierrePendiente && !enCurso()) {
        m_cierrePendiente = false;
        close();
    }
}

void VentanaReporte::closeEvent(QCloseEvent* e)
{
    // Returning here keeps the options from being stored in mid-run; the repeated close stores
    // them if guardarAlCorrer is off.
    if (enCurso()) {
        m_cierrePendiente = true;
        ui::cierraListado(this, nNavigation1, e);
        return;
    }
    if (!m_def.guardarAlCorrer) guardarOpciones();
    ui::cierraListado(this, nNavigation1, e);
}

} // namespace kv::reports
