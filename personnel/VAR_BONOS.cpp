/*
 * Shows and edits the one set of quality-bonus settings and lists the employees left out of the
 * bonus. The constructor fills the boxes from BonoCalidad::Ajustes and only then connects them;
 * after that a validated box or a click on the check box goes to grabar, which rewrites the whole
 * set. The grid follows a separate path: refill reads it from BonoCalidad::excluidos, and
 * nModificar_Click calls refill again once the dialog is accepted.
 */
#include "personnel/VAR_BONOS.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/mEngine.h"
#include "core/tCatConceptos.h"
#include "core/ui/Constructor.h"
#include "personnel/BonoCalidad.h"
#include "personnel/PRO_BONOSEMPLEADOS.h"

namespace kv::personnel {

namespace {
const QString kBonosModulo = QStringLiteral("VAR_BONOS");
} // namespace

VAR_BONOS::VAR_BONOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(kBonosModulo);
    setWindowTitle(QStringLiteral("Bono de calidad"));
    ui::Constructor b(this);
    nFrame1 = b.marco(this, {"nFrame1", "Bono de calidad", 120, 120, 9000, 8900});
    nText1_20 = b.texto(nFrame1, {"nText1_20", nText::Catalogos, "Concepto de bono de calidad", 2900, 240, 420, 3700, 3});
    nText1_20->setCatalogo(QStringLiteral("CONCEPTOS"));
    nLabel9 = b.etiqueta(nFrame1, {"nLabel9", "", 4100, 450, 4700});
    b.etiqueta(nFrame1, {"nLabel1", "Premios y descuentos sobre el bono", 240, 900, 5000});
    nText2 = b.texto(nFrame1, {"nText2", nText::numeros, "Cantidad", 2900, 240, 1260, 4400, 7.2});
    b.etiqueta(nFrame1, {"nLabel2", "Descuentos", 240, 1740, 3000});
    nText3[0] = b.texto(nFrame1, {"nText3_0", nText::numeros, "Descuento por error", 2900, 240, 2040, 4400, 7.2});
    nText3[1] = b.texto(nFrame1, {"nText3_1", nText::numeros, "Máximo de errores a descontar", 2900, 240, 2400, 3800, 3});
    b.etiqueta(nFrame1, {"nLabel3", "Premios", 240, 2880, 3000});
    nText3[2] = b.texto(nFrame1, {"nText3_2", nText::numeros, "Si trabaja el Sábado", 2900, 240, 3180, 4400, 7.2});
    nText3[3] = b.texto(nFrame1, {"nText3_3", nText::numeros, "Si trabaja el Domingo", 2900, 240, 3540, 4400, 7.2});
    nCheck1 = b.casilla(nFrame1, {"nCheck1", "Bono de calidad activado", 240, 4020, 4000});
    nFrame2 = b.marco(nFrame1, {"nFrame2", "Empleados que NO reciben el bono", 240, 4500, 8520, 4200});
    // The fourth column has no heading and no width: it is ColClave, where refill keeps the
    // employee number out of sight.
    nGrid1 = b.rejilla(nFrame2, QStringLiteral("nGrid1"), 120, 360, 8280, 3180,
                       {{QStringLiteral("Empleado"), 70}, {QStringLiteral("Nombre"), 300}, {QStringLiteral("Cc Dp"), 70}, {QString(), 0}});
    nModificar = b.boton(nFrame2, {"nModificar", "Modificar", 7000, 3660, 1400});
    b.terminar();
    for (nText* t : {nText2, nText3[0], nText3[2], nText3[3]}) t->setEditPermiteCero(true);
    nText3[1]->setEditPermiteCero(true);
    // The list is for reading only; who is on it changes through nModificar.
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);

    // Each value is kept as soon as it is typed: there is no save command to forget.
    m_cargando = true;
    const BonoCalidad::Ajustes a = BonoCalidad::Ajustes::leer();
    // No concept shows as an empty box instead of 0, and grabar turns the empty box back into 0.
    nText1_20->setText(a.concepto > 0 ? QVariant(a.concepto) : QVariant());
    nText2->setText(a.cantidad);
    nText3[0]->setText(a.descuentoError);
    nText3[1]->setText(a.maximoErrores);
    nText3[2]->setText(a.sabado);
    nText3[3]->setText(a.domingo);
    nCheck1->setValue(a.activo);
    m_cargando = false;
    muestraConcepto();
    for (nText* t : {nText1_20, nText2, nText3[0], nText3[1], nText3[2], nText3[3]})
        connect(t, &nText::Validar, this, [this](QVariant&, bool&) { grabar(); }); // the box holds the value typed
    connect(nCheck1, &nCheck::Click, this, [this] { grabar(); });
    connect(nModificar, &nButton::Click, this, &VAR_BONOS::nModificar_Click);
    refill();
}

// Puts the concept's name beside its key. The catalogue is read again at each call, and a key of 0
// or an empty box leaves the caption blank.
void VAR_BONOS::muestraConcepto()
{
    const int c = nText1_20->Text().toInt();
    tCatConceptos conceptos;
    conceptos.Leer();
    nLabel9->setCaption(c > 0 ? conceptos.ICNOM(c) : QString());
}

// Collects the boxes into a new Ajustes and writes them together, so a setting added later must be
// copied here too or it is saved with whatever a new Ajustes holds. While m_cargando is set it
// returns true without writing.
bool VAR_BONOS::grabar()
{
    if (m_cargando) return true;
    BonoCalidad::Ajustes a;
    a.concepto = nText1_20->Text().toInt();
    a.cantidad = nText2->Text().toDouble();
    a.descuentoError = nText3[0]->Text().toDouble();
    a.maximoErrores = nText3[1]->Text().toInt();
    a.sabado = nText3[2]->Text().toDouble();
    a.domingo = nText3[3]->Text().toDouble();
    a.activo = nCheck1->Value();
    // Runs before the write, so the name matches the typed key even if saving fails.
    muestraConcepto();
    if (a.grabar()) return true;
    kv::MsgBox(QStringLiteral("No se pudo guardar la configuración del bono de calidad."), kv::vbExclamation);
    return false;
}

void VAR_BONOS::refill()
{
    const QList<BonoCalidad::Empleado> l = BonoCalidad::excluidos();
    nGrid1->Clear();
    nGrid1->setRows(long(l.size()));
    // Rows are filled from 1: r is raised before use, so with three employees the rows written are
    // 1, 2 and 3.
    long r = 0;
    for (const BonoCalidad::Empleado& e : l) {
        ++r;
        nGrid1->setTextMatrix(r, ColEmpleado, qlonglong(e.ntrab));
        nGrid1->setTextMatrix(r, ColNombre, e.nombre);
        nGrid1->setTextMatrix(r, ColCcDp, e.ccDp());
        nGrid1->setTextMatrix(r, ColClave, qlonglong(e.ntrab));
    }
}

void VAR_BONOS::nModificar_Click()
{
    PRO_BONOSEMPLEADOS d(this);
    // A dialog closed in another way leaves the list as it was.
    if (d.exec() == QDialog::Accepted) refill();
}

} // namespace kv::personnel
