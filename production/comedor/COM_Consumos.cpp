/*
 * Runs the canteen's point of sale for one concessionaire, found from the user before the window
 * is built. A badge number is checked by VerificaEmpleado, which fills the labels; dishes are
 * typed in a frame over the grid row and pass to the cells in terminarRenglon; Grabar collects
 * labels and cells into a Venta and leaves the storing and the ticket to m_venta. The grid and
 * labels are thus the sale's working data, and LimpiarCampos empties them between customers. A
 * timer keeps m_fecha, the date used for the employee check and the sale, up to date.
 */
#include "production/comedor/COM_Consumos.h"

#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "production/comedor/CajaComedor.h"
#include "production/comedor/MarcoRenglon.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QTimer>

namespace kv::production {

using namespace comedor;

namespace {
const QString kConsTitulo = QStringLiteral("Consumos en Comedor");
// The second button, No, is the default: an Enter too many neither deletes a row nor cancels a
// sale.
const int kConsPregunta = kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2;
} // namespace

// Looks up the user's concessionaire first and answers null after the message when there is none,
// so callers must expect no window. The constructor takes the concessionaire as found and doesn't
// check it again.
QWidget* COM_Consumos::crear()
{
    const Concesionario con = ConcesionarioUsuarios(kv::cnn(), Usuario().USER_ID, VentaComedor::kModulo);
    if (!con.encontrado) {
        kv::MsgBox(kSinConcesionario, kv::vbCritical, kConsTitulo);
        return nullptr;
    }
    return new COM_Consumos(con);
}

COM_Consumos::COM_Consumos(const Concesionario& con, QWidget* parent)
    : QWidget(parent), m_con(con), m_venta(kv::cnn()), m_cache(std::make_unique<tCacheCCostos>())
{
    setObjectName(VentaComedor::kModulo);
    setWindowTitle(kConsTitulo);
    ui::Constructor b(this);
    nText1 = b.texto(this, {"nText1", nText::numeros, "Empleado:", 1100, 120, 120, 2800, 0});
    nText1->setCatalogo(QStringLiteral("EMPLEADOS"));
    nLabel1 = b.etiqueta(this, {"nLabel1", "", 3000, 150, 6900});
    nText2 = b.texto(this, {"nText2", nText::numeros, "Nómina:", 1100, 120, 500, 2800, 0});
    nText2->setEnabled(false);
    nText3 = b.texto(this, {"nText3", nText::Alfabetico, "CCtos", 1100, 120, 880, 2800, 8});
    nText3->setEnabled(false);
    lblCcto = b.etiqueta(this, {"lblCcto", "", 3000, 530, 6900});
    lblDepto = b.etiqueta(this, {"lblDepto", "", 3000, 910, 6900});
    const char* cajas[] = {"Limite Empleado", "Saldo Empleado", "Subsidio", "Total"};
    nLabel** valores[] = {&lblLimite, &lblSaldo, &lblSubsidio, &lblTotal};
    const char* nombres[] = {"lblLimite", "lblSaldo", "lblSubsidio", "lblTotal"};
    for (int i = 0; i < 4; ++i) {
        b.etiqueta(this, {QStringLiteral("lblCaja%1").arg(i + 1), QString::fromUtf8(cajas[i]), 120 + i * 2460, 1320, 2340});
        *valores[i] = b.etiqueta(this, {QString::fromLatin1(nombres[i]), "", 120 + i * 2460, 1600, 2340, 330});
        (*valores[i])->setAlignment(1);
        (*valores[i])->setBorderStyle(1);
    }
    sFoto = new QLabel(this);
    sFoto->setObjectName(QStringLiteral("sFoto"));
    sFoto->setGeometry(ui::px(10200), ui::px(120), ui::px(1700), ui::px(1900));
    sFoto->setScaledContents(true);
    sFoto->setAlignment(Qt::AlignCenter);
    sFoto->setWordWrap(true);
    lbVigente = b.etiqueta(this, {"lbVigente", "BAJA", 10200, 2080, 1700});
    lbVigente->hide();
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 2100, 9900, 3200,
                       {{QStringLiteral("Código"), 45, 1},
                        {QStringLiteral("Descripción"), 300},
                        {QStringLiteral("Cantidad"), 100, 1},
                        {QStringLiteral("Precio"), 100, 1},
                        {QStringLiteral("Total"), 100, 1}});
    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setGeometry(ui::px(120), ui::px(5450), ui::px(5600), ui::px(700));
    // The bar offers only the way back while there is nothing to save; an edit in the frame
    // changes it to Save_Cancel, and saving or cancelling brings it back.
    nNavigation1->setStyle(Back_Only);
    nText4 = b.texto(this, {"nText4", nText::Alfabetico, "Para no duplicar", 1700, 5900, 5600, 2600, 1});
    lblConcesionario = b.etiqueta(this, {"lblConcesionario", "", 120, 6300, 5600});
    lblUsuario = b.etiqueta(this, {"lblUsuario", "", 5900, 6300, 3000});
    slblHora = b.etiqueta(this, {"slblHora", "", 9100, 6300, 2000});
    lblFecha = b.etiqueta(this, {"lblFecha", "", 120, 6650, 8000});
    b.terminar();

    for (int c : {ColDescripcion, ColPrecio, ColTotal}) nGrid1->setColEdit(c, false);
    nGrid1->setAllowSort(false);
    nGrid1->setRows(0);

    // Dishes are entered in the frame laid over the edited row, never in the cells.
    nFrame1 = crearMarcoRenglon(this, nEdit, 7);
    nEdit[ColCodigo]->setEdit(nText::Catalogos);
    nEdit[ColCodigo]->setCatalogo(QStringLiteral("Platillos"));
    nEdit[ColCodigo]->setCatRestriccion(QStringLiteral("PLA_Concesionario = ") + QString::number(m_con.clave));
    nEdit[ColDescripcion]->setEnabledProperty(false);
    for (int c : {ColCantidad, ColPrecio, ColTotal}) {
        nEdit[c]->setEdit(nText::numeros);
        nEdit[c]->setMaxLength(5.2);
    }
    for (int c : {ColCantidad, ColPrecio, ColTotal}) { // shown as the grid shows them, "#,##0.00"
        nEdit[c]->setEditNumeroComas(true);
        nEdit[c]->setEditNumeroFixed(true);
    }
    for (int c : {ColPrecio, ColTotal}) nEdit[c]->setEnabledProperty(false);
    enlazarMarcoRenglon(this, nGrid1, nEdit, 5, [this] { terminarRenglon(); }, [this] { cancelarRenglon(); });
    resize();

    connect(nGrid1, &nGrid::RowRequestEdit, this, [this](long& fila, long&, bool&) {
        nEdit[ColCodigo]->setText(nGrid1->TextMatrix(fila, ColCodigo));
        nEdit[ColDescripcion]->setText(nGrid1->TextMatrix(fila, ColDescripcion));
        for (int c : {ColCantidad, ColPrecio, ColTotal}) nEdit[c]->setText(numeroDe(nGrid1->TextMatrix(fila, c)));
    });
    connect(nGrid1, &nGrid::RowEditBegin, this, [this](long&, bool&) { nEdit[ColCodigo]->setFocus(Qt::OtherFocusReason); });
    connect(nEdit[ColCodigo], &nText::Validar, this, [this](QVariant& v, bool& cancel) {
        if (!platilloEnMarco(long(numeroDe(v)))) cancel = true;
    });
    // v is the quantity under check and may not be in the box yet, so the total is worked out from
    // v: price 35 and quantity 2 give 70.
    connect(nEdit[ColCantidad], &nText::Validar, this, [this](QVariant& v, bool&) {
        nEdit[ColTotal]->setText(nEdit[ColPrecio]->Text().toDouble() * numeroDe(v));
    });
    for (int i = 1; i <= 5; ++i)
        connect(nEdit[i], &nText::Modificado, this, [this] { nNavigation1->setStyle(Save_Cancel); });
    // The grid asks before it deletes, and cancel stops it, hence the negation: BorraRenglon
    // answers true when the user agreed.
    connect(nGrid1, &nGrid::Delete, this, [this](long& row, bool& cancel) { cancel = !BorraRenglon(row); });
    connect(nText1, &nText::Validar, this, [this](QVariant& v, bool&) {
        // An empty box left behind (a number box holds it as 0) names no employee: nothing to check.
        if (v.toString().trimmed().isEmpty()) return;
        // NumeroGafete turns the typed or scanned text into the employee number with the help of
        // NDIGEMP; on 0 nothing is checked and the text is left as it came.
        const long numero = NumeroGafete(v.toString(), ConfigEmpresa().NDIGEMP);
        if (numero == 0) return;
        v = qlonglong(numero);
        // once the box holds the number
        QMetaObject::invokeMethod(this, &COM_Consumos::VerificaEmpleado, Qt::QueuedConnection);
    });
    connect(nText1, &nText::Click, this, &COM_Consumos::VerificaEmpleado);
    connect(nText1, &nText::Descripcion, this, [this](QString& d) { nLabel1->setCaption(d); });
    connect(nNavigation1, &nNavigation::Click, this, [this](int& boton) {
        if (boton == navcancel) Cancelar();
        else if (boton == NavSave) {
            // A dish still in the frame goes with the sale once it has a code and a quantity.
            if (terminarRenglon(true)) Grabar();
        }
        else if (boton == navback || boton == NavExit) {
            // Inside an MDI area the parent is the frame around this window, so the frame is
            // closed; elsewhere the widget closes itself.
            if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow")) sub->close();
            else close();
        }
    });

    // Opening: photos, clock, caches, user and concessionaire.
    // A missing photo folder is said in the photo's place, not in a box at every opening.
    m_fotos = RutinasAsistencia::GetRutaFotos();
    if (m_fotos.trimmed().isEmpty()) {
        m_avisoFotos = QStringLiteral("No se ha indicado el directorio de las fotografías del empleado. Por favor verifique. "
                                      "Menú Variables - Parámetros del sistema.");
        m_fotos.clear();
    } else {
        // With FOTO_FMT empty the pattern is *.JPG, and the second search, which ignores case,
        // also finds 0012.jpg. One matching file is enough to accept the folder. An emptied
        // m_fotos tells VerificaEmpleado to look for no photo.
        const QString ext = ConfigEmpresa().FOTO_FMT.trimmed().isEmpty() ? QStringLiteral("JPG") : ConfigEmpresa().FOTO_FMT.trimmed();
        if (QDir(m_fotos).entryList({QStringLiteral("*.") + ext}, QDir::Files | QDir::CaseSensitive).isEmpty()
            && QDir(m_fotos).entryList({QStringLiteral("*.") + ext}, QDir::Files).isEmpty()) {
            m_fotos.clear();
            m_avisoFotos = QStringLiteral("No se encontraron archivos de imagen en la carpeta de fotografías del empleado. Por "
                                          "favor verifique que la carpeta sea la correcta.");
        }
    }
    sinFoto();
    // Called once by hand before the timer starts, so the date and the hour are set before a first
    // employee can be checked.
    Reloj();
    m_cache->Leer();
    lblUsuario->setCaption(Usuario().USER_NAME());
    lblConcesionario->setCaption(m_con.nombre);
    tmrSec = new QTimer(this);
    tmrSec->setInterval(100);
    connect(tmrSec, &QTimer::timeout, this, &COM_Consumos::Reloj);
    tmrSec->start();
}

// Stands here and not in the class because deleting m_cache needs the full type tCacheCCostos,
// which is included above.
COM_Consumos::~COM_Consumos() = default;

// Runs ten times a second, so each label is written only when its text or date has changed.
// VerificaEmpleado and Grabar take the date from m_fecha, not from the clock, so what the label
// shows is what the sale gets.
void COM_Consumos::Reloj()
{
    const QDateTime t = ahora();
    const QString hora = RutinasAsistencia::Hora2Str(t.time());
    if (slblHora->Caption() != hora) slblHora->setCaption(hora);
    // A desk left open over midnight sells under the new date.
    if (t.date() != m_fecha) {
        m_fecha = t.date();
        lblFecha->setCaption(QLocale(QLocale::Spanish, QLocale::Mexico).toString(m_fecha, QLocale::LongFormat));
    }
}

// Reads the number from nText1 and not from an argument, so it has to run after the box has taken
// it. An unknown employee or one who has left ends with the form cleared, dishes included.
void COM_Consumos::VerificaEmpleado()
{
    const QString texto = nText1->Text().toString().trimmed();
    if (texto.isEmpty()) return;
    const long numero = texto.toLong();
    if (numero == 0) return; // an empty number box
    // every verification starts from empty boxes: nothing of the previous employee stays
    for (nLabel* l : {lblLimite, lblSaldo, lblSubsidio}) l->setCaption(QString());
    const EmpleadoCaja e = LeeEmpleado(kv::cnn(), numero, m_fecha, m_cache.get());
    if (!e.existe) {
        kv::MsgBox(QStringLiteral("Empleado no existe."), kv::vbInformation, windowTitle());
        LimpiarCampos();
        nText1->setFocus(Qt::OtherFocusReason);
        return;
    }
    sinFoto();
    if (!m_fotos.isEmpty()) {
        const QString f = RutinasAsistencia::RutaFoto(numero, m_fotos);
        if (!f.isEmpty() && QFile::exists(f)) sFoto->setPixmap(QPixmap(f));
    }
    lbVigente->setVisible(!e.vigente);
    m_nomina = e.nomina;
    // the box takes a badge as a number: its name is looked up here, as a typed key's would be
    QString nombre;
    nText1->GetDescripcion(qint32(numero), nombre);
    nLabel1->setCaption(nombre);
    nText2->setText(qlonglong(e.nomina));
    nText3->setText(e.ccTexto);
    lblCcto->setCaption(e.ccNombre);
    lblDepto->setCaption(e.depNombre);
    // Without a limit both boxes stay blank; 0.00 would read as nothing left to spend.
    if (e.conLimite) {
        lblLimite->setCaption(importe(e.limite));
        lblSaldo->setCaption(importe(e.saldo));
    }
    lblSubsidio->setCaption(e.subsidio);
    nGrid1->setFocus(Qt::OtherFocusReason);
    // The message comes while the employee's data and photo are still on screen, and the form is
    // cleared after it.
    if (!e.vigente) {
        kv::MsgBox(QStringLiteral("Empleado dado de baja."), kv::vbInformation, windowTitle());
        LimpiarCampos();
        nText1->setFocus(Qt::OtherFocusReason);
    }
}

bool COM_Consumos::PonPlatillo(long row, long codigo)
{
    if (codigo == 0) {
        nNavigation1->setSelected(NavSave);
        nNavigation1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const PlatilloCaja p = LeePlatillo(kv::cnn(), m_con.clave, codigo);
    if (!p.existe) return false;
    if (!p.activo) {
        kv::MsgBox(QStringLiteral("El platillo no está Activo, por favor verifique..."), kv::vbInformation, windowTitle());
        return false;
    }
    double cantidad = numeroDe(nGrid1->TextMatrix(row, ColCantidad));
    if (cantidad <= 0) cantidad = 1;
    nGrid1->setTextMatrix(row, ColCodigo, qlonglong(codigo));
    nGrid1->setTextMatrix(row, ColDescripcion, p.descripcion);
    nGrid1->setTextMatrix(row, ColCantidad, importe(cantidad));
    nGrid1->setTextMatrix(row, ColPrecio, importe(p.precio));
    nGrid1->setTextMatrix(row, ColTotal, importe(p.precio * cantidad));
    nNavigation1->setStyle(Save_Cancel);
    CalcuarTotalConsumo();
    return true;
}

// Fills the frame for a typed code and answers false when the code is to be refused. The quantity
// already in the frame is kept, and 0 or less becomes 1: changing a dish from 35 to 40 with
// quantity 2 gives a total of 80.
bool COM_Consumos::platilloEnMarco(long codigo)
{
    if (codigo == 0) {
        cancelarRenglon();
        // The refused code takes the focus back as its check returns: the bar takes it after
        // that, with "&Grabar" selected, so that Enter saves the sale.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The call runs later, and a row may have been opened for editing by then; the
                // focus stays with it.
                if (nGrid1->isRowEdit()) return;
                nNavigation1->setFocus(Qt::OtherFocusReason);
                nNavigation1->setSelected(NavSave);
            },
            Qt::QueuedConnection);
        return false;
    }
    const PlatilloCaja p = LeePlatillo(kv::cnn(), m_con.clave, codigo);
    if (!p.existe) return false;
    if (!p.activo) {
        kv::MsgBox(QStringLiteral("El platillo no está Activo, por favor verifique..."), kv::vbInformation, windowTitle());
        nEdit[ColCodigo]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    double cantidad = nEdit[ColCantidad]->Text().toDouble();
    if (cantidad <= 0) cantidad = 1;
    nEdit[ColCodigo]->setText(qlonglong(codigo));
    nEdit[ColDescripcion]->setText(p.descripcion);
    nEdit[ColCantidad]->setText(cantidad);
    nEdit[ColPrecio]->setText(p.precio);
    nEdit[ColTotal]->setText(p.precio * cantidad);
    return true;
}

// Moves the frame to the grid row. true means the caller may go on: no row was open, the row was
// written, or fin was set and the row had no code. false means a code or a quantity is missing,
// the focus is on that box and the save must stop.
bool COM_Consumos::terminarRenglon(bool fin)
{
    if (!nGrid1->isRowEdit()) return true;
    const long codigo = long(nEdit[ColCodigo]->Text().toDouble());
    const double cantidad = nEdit[ColCantidad]->Text().toDouble();
    if (codigo == 0 && fin) { // an empty row left open is no dish of the sale
        cancelarRenglon();
        return true;
    }
    if (codigo == 0 || cantidad == 0) {
        nEdit[codigo == 0 ? ColCodigo : ColCantidad]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const long fila = nGrid1->Row();
    const double precio = nEdit[ColPrecio]->Text().toDouble();
    nGrid1->setTextMatrix(fila, ColCodigo, qlonglong(codigo));
    nGrid1->setTextMatrix(fila, ColDescripcion, nEdit[ColDescripcion]->Text());
    nGrid1->setTextMatrix(fila, ColCantidad, importe(cantidad));
    nGrid1->setTextMatrix(fila, ColPrecio, importe(precio));
    nGrid1->setTextMatrix(fila, ColTotal, importe(precio * cantidad));
    // Follows the writing of the cells, since the sum is read from them.
    CalcuarTotalConsumo();
    nGrid1->setFocus(Qt::OtherFocusReason);
    nGrid1->RowEditEnd(fin);
    return true;
}

void COM_Consumos::cancelarRenglon()
{
    cancelarMarcoRenglon(nGrid1);
}

// Hides QWidget::resize and doesn't change the window's size: it fits the frame and its five boxes
// to the grid. The unnamed arguments aren't used.
void COM_Consumos::resize(int, int)
{
    acomodarMarcoRenglon(nGrid1, nFrame1, nEdit, 5);
}

void COM_Consumos::PonCantidad(long row, double cantidad)
{
    cantidad = centavos(cantidad); // the quantity shown is the one charged
    nGrid1->setTextMatrix(row, ColCantidad, importe(cantidad));
    nGrid1->setTextMatrix(row, ColTotal, importe(numeroDe(nGrid1->TextMatrix(row, ColPrecio)) * cantidad));
    CalcuarTotalConsumo();
}

// Asks, and on yes works out the total before the grid removes the row; that is why the row is
// left out of the sum. With totals 40, 25 and 10, deleting row 2 shows 50.00.
bool COM_Consumos::BorraRenglon(long row)
{
    if (kv::MsgBox(QStringLiteral("¿Seguro desea borrar el renglón?"), kConsPregunta, windowTitle()) != kv::vbYes) return false;
    double total = 0;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (r != row) total += numeroDe(nGrid1->TextMatrix(r, ColTotal));
    lblTotal->setCaption(importe(total));
    return true;
}

// Adds the totals as the cells show them, so the label agrees with the visible lines: 35.00 and
// 12.50 give 47.50.
void COM_Consumos::CalcuarTotalConsumo()
{
    double total = 0;
    for (long r = 1; r <= nGrid1->Rows(); ++r) total += numeroDe(nGrid1->TextMatrix(r, ColTotal));
    lblTotal->setCaption(importe(total));
}

void COM_Consumos::Cancelar()
{
    if (kv::MsgBox(QStringLiteral("¿Desea cancelar el consumo?"), kConsPregunta, windowTitle()) != kv::vbYes) return;
    LimpiarCampos();
    nNavigation1->setStyle(Back_Only);
    nText1->setFocus(Qt::OtherFocusReason);
}

// Takes the employee from labels and boxes as VerificaEmpleado left them and looks nothing up
// again itself. The form is cleared after a stored sale only; with other results the dishes stay
// for another try.
VentaComedor::Resultado COM_Consumos::Grabar()
{
    Venta v;
    v.concesionario = m_con.clave;
    v.concesionarioNombre = m_con.nombre;
    v.impresora = m_con.impresora;
    v.fecha = m_fecha;
    v.empleadoTexto = nText1->Text().toString().trimmed();
    v.empleado = v.empleadoTexto.toLong();
    v.nomina = m_nomina;
    v.nombre = nLabel1->Caption();
    v.ccTexto = nText3->Text().toString();
    v.ccNombre = lblCcto->Caption();
    v.depNombre = lblDepto->Caption();
    v.usuario = lblUsuario->Caption();
    for (long r = 1; r <= nGrid1->Rows(); ++r) {
        const long codigo = long(numeroDe(nGrid1->TextMatrix(r, ColCodigo)));
        if (codigo <= 0) continue;
        v.renglones << RenglonVenta{codigo, nGrid1->TextMatrix(r, ColDescripcion).toString(), numeroDe(nGrid1->TextMatrix(r, ColCantidad)),
                                    numeroDe(nGrid1->TextMatrix(r, ColPrecio)), numeroDe(nGrid1->TextMatrix(r, ColTotal))};
    }
    // The focus leaves the bar before the sale is stored, so a second Enter lands in this box and
    // not on the save button again.
    nText4->setFocus(Qt::OtherFocusReason);
    VentaComedor::Resultado r = m_venta.Grabar(v);
    if (r.estado == VentaComedor::SinPlatillos || r.estado == VentaComedor::ExcedeSaldo) {
        nGrid1->setFocus(Qt::OtherFocusReason);
        return r;
    }
    if (r.estado != VentaComedor::Grabada) return r;
    // The sale is stored whatever happens to its ticket: the cashier may print it again.
    QString error = r.errorTicket;
    // Counts as printed when the ticket came out or printing is switched off, and then the
    // question is never asked.
    bool impreso = r.ticket || !m_venta.imprimir;
    // Each turn asks first and prints again only on yes; Reimprimir is given error to renew for
    // the next question. The loop ends with a printed ticket or a No.
    while (!impreso
           && kv::MsgBox(QStringLiteral("El consumo se guardó con el folio %1, pero el ticket no se imprimió:\n%2\n¿Desea reimprimirlo?")
                             .arg(r.folio)
                             .arg(error),
                         kConsPregunta, windowTitle())
                  == kv::vbYes)
        impreso = m_venta.Reimprimir(&error);
    nNavigation1->setStyle(Back_Only);
    LimpiarCampos();
    nText1->setFocus(Qt::OtherFocusReason);
    return r;
}

void COM_Consumos::sinFoto()
{
    sFoto->clear();
    sFoto->setText(m_avisoFotos);
}

// Closes the row's frame before setRows(0) takes its row away. m_nomina is cleared too: Grabar
// takes the payroll from it, and the next sale must not inherit the last one's.
void COM_Consumos::LimpiarCampos()
{
    cancelarRenglon();
    nText1->setText(QString());
    nText2->setText(QString());
    nText3->setText(QString());
    nLabel1->setCaption(QString());
    for (nLabel* l : {lblCcto, lblDepto, lblLimite, lblSaldo, lblTotal, lblSubsidio}) l->setCaption(QString());
    sinFoto();
    nGrid1->setRows(0);
    lbVigente->hide();
    m_nomina = 0;
}

void COM_Consumos::closeEvent(QCloseEvent* e)
{
    // Stopped first so that Reloj doesn't run on a window being ended.
    tmrSec->stop();
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::production
