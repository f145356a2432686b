#include "engine/PRO_EMPROLES.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "core/MsgBox.h"
#include "engine/GeneraRoles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PRO_EMPROLES::PRO_EMPROLES(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PRO_EMPROLES"));
    setWindowTitle(QStringLiteral("Empleados con programación de descansos"));
    nGrid1 = new nGrid(this);
    nGrid1->setCols(2);
    nGrid1->setColHeader(1, QStringLiteral("No."));
    nGrid1->setColHeader(2, QStringLiteral("Nombre"));
    nGrid1->setColWidth(1, 60);
    nGrid1->setColWidth(2, 300);
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nButton1 = new nButton(this);
    nButton1->setCaption(QStringLiteral("Aceptar y continuar"));
    nButton2 = new nButton(this);
    nButton2->setCaption(QStringLiteral("Cancelar el proceso"));
    for (nButton* b : {nButton1, nButton2}) b->resize(160, 25);
    connect(nButton1, &nButton::Click, this, [this] {
        m_cancelado = false;
        accept();
    });
    connect(nButton2, &nButton::Click, this, [this] {
        m_cancelado = true;
        reject();
    });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Empleados que ya tienen programación de descansos en este periodo:"), this));
    lay->addWidget(nGrid1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(nButton1);
    botones->addWidget(nButton2);
    lay->addLayout(botones);
    resize(480, 360);
}

bool PRO_EMPROLES::ejecutar(long rol, const QDate& inicio, long empleado)
{
    m_cancelado = false;
    const auto lista = GeneraRoles::empleadosProgramados(int(rol), inicio, empleado, GeneraRoles::contextoSesion());
    nGrid1->setRows(long(lista.size()));
    long r = 0;
    for (const auto& e : lista) {
        ++r;
        nGrid1->setTextMatrix(r, 1, qlonglong(e.first));
        nGrid1->setTextMatrix(r, 2, e.second);
    }
    if (lista.isEmpty() || empleado > 0) return false;
    if (kv::MsgBox(QStringLiteral("Existe(n) empleados que ya tienen programación de descansos en este periodo. ¿Desea Verificar antes de "
                                  "continuar?"),
                   kv::vbQuestion | kv::vbYesNo)
        != kv::vbYes)
        return false;
    m_cancelado = false;
    exec();
    return m_cancelado;
}

bool PRO_EMPROLES::Doit(long rol, const QDate& inicio, QWidget* parent)
{
    PRO_EMPROLES dlg(parent);
    return dlg.ejecutar(rol, inicio, 0);
}

bool PRO_EMPROLES::DoitDelete(long rol, const QDate& inicio, const QDate&, long empleado, QWidget* parent)
{
    PRO_EMPROLES dlg(parent);
    return dlg.ejecutar(rol, inicio, empleado);
}
