#include "production/comedor/COM_Limites.h"

#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "core/Db.h"
#include "core/mEngine.h"
#include "core/ui/Constructor.h"
#include "production/comedor/Comedor.h"
#include "production/comedor/LimitesComedor.h"

#include <QCloseEvent>

namespace kv::production {

using namespace comedor;

COM_Limites::COM_Limites(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("COM_Limites"));
    setWindowTitle(QStringLiteral("Limites diarios por nómina"));
    ui::Constructor b(this);
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 120, 6600, 4200,
                       {{QStringLiteral("Clave"), 80, 1}, {QStringLiteral("Nombre"), 200}, {QStringLiteral("Limite"), 100, 1}});
    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setGeometry(ui::px(120), ui::px(4440), ui::px(6600), ui::px(700));
    b.terminar();
    nGrid1->setColEditType(ColLimite, 1);
    nGrid1->setColMaxLength(ColLimite, 5.02);
    nGrid1->setColNumeroComas(ColLimite, true);
    nGrid1->setColEdit(ColClave, false);
    nGrid1->setColEdit(ColNombre, false);
    nGrid1->setAllowInsert(false);
    connect(nGrid1, &nGrid::CellModificadoEvent, this, [this](long&, long&) { nNavigation1->setStyle(Save_Cancel); });
    connect(nNavigation1, &nNavigation::Click, this, [this](int& b) { nNavigation1_Click(b); });
    Leer();
}

void COM_Limites::Leer()
{
    const QList<LimiteNomina> filas = LeerLimites(kv::cnn());
    nGrid1->setRows(0);
    for (const LimiteNomina& f : filas) {
        const long r = nGrid1->AddRow();
        nGrid1->setTextMatrix(r, ColClave, f.nomina);
        nGrid1->setTextMatrix(r, ColNombre, f.nombre);
        nGrid1->setTextMatrix(r, ColLimite, f.limite);
    }
}

bool COM_Limites::Grabar()
{
    QList<LimiteNomina> filas;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        filas << LimiteNomina{nGrid1->TextMatrix(r, ColClave).toLongLong(), QString(), numeroDe(nGrid1->TextMatrix(r, ColLimite))};
    return GrabarLimites(kv::cnn(), filas);
}

void COM_Limites::nNavigation1_Click(int boton)
{
    switch (boton) {
    case navcancel:
        Leer();
        nNavigation1->setStyle(Back_Only);
        break;
    case NavSave:
        if (Grabar()) nNavigation1->setStyle(Back_Only);
        break;
    case navback:
    case NavExit:
        if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow")) sub->close();
        else close();
        break;
    default: break;
    }
}

void COM_Limites::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::production
