/*
 * Adds to the incapacity window a user label, a button that prints the consistency report, and its
 * own answers to two hooks of the base class. autorizaBorrado decides whether a deletion may go
 * ahead, asking for a key when the user needs one. afterGrabar hands the dates of a saved row to
 * the conflict check.
 */
#include "attendance/PRO_CAPINCAZELTAMORA.h"

#include "controls/nButton.h"
#include "controls/nLabel.h"
#include "core/MsgBox.h"
#include "core/UT_PWNOCUENTA.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/DiasConflicto.h"

#include <QHBoxLayout>
#include <QLayout>

PRO_CAPINCAZELTAMORA::PRO_CAPINCAZELTAMORA(QWidget* parent) : PRO_CAPINCA(true, parent)
{
    nButton2 = new nButton(this);
    nButton2->setObjectName(QStringLiteral("nButton2"));
    nButton2->setCaption(QStringLiteral("Verificar"));
    nButton2->setMinimumSize(nButton1->minimumSize().expandedTo(nButton1->sizeHint()));
    lblUsuario = new nLabel(this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    lblUsuario->setCaption(QStringLiteral("Usuario: ") + Usuario().USER_NAME());
    lblUsuario->setMinimumWidth(lblUsuario->fontMetrics().horizontalAdvance(lblUsuario->Caption()) + 8);
    if (auto* raiz = qobject_cast<QBoxLayout*>(layout())) {
        // The last item of the base window's root layout must itself be a box layout; otherwise
        // neither control is placed in a layout.
        if (auto* abajo = qobject_cast<QBoxLayout*>(raiz->itemAt(raiz->count() - 1)->layout())) {
            abajo->insertWidget(2, lblUsuario);
            abajo->addWidget(nButton2);
        }
    }
    connect(nButton2, &nButton::Click, this, &PRO_CAPINCAZELTAMORA::Verificar);
}

bool PRO_CAPINCAZELTAMORA::autorizaBorrado()
{
    if (!Incapacidades::requiereClave(Usuario().USER_ID)) return true;
    bool cancel = false;
    const QString tecleada = UT_PWNOCUENTA::Doit(cancel);
    // A cancelled prompt refuses without a message; only a wrong key is told to the user.
    if (cancel) return false;
    if (Incapacidades::claveAutorizada(tecleada)) return true;
    kv::MsgBox(QStringLiteral("La clave es incorrecta."), kv::vbExclamation, QStringLiteral("Kronvale"));
    return false;
}

void PRO_CAPINCAZELTAMORA::afterGrabar(const Incapacidades::Fila& f)
{
    DiasConflicto::DoitZeltamora(empleado(), f.inicio, f.fin, 1);
}

bool PRO_CAPINCAZELTAMORA::Verificar()
{
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    for (const QString& l : Incapacidades::verificaConsistencia(ConfigEmpresa().IP_ANIO)) {
        p.Imprime(l, 140, 1);
        p.SaltoLinea();
    }
    p.TerminaReporte();
    return true;
}
