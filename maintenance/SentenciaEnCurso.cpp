#include "maintenance/SentenciaEnCurso.h"

#include "controls/nConnection.h"

#include <QCoreApplication>

namespace kv::maintenance {

SentenciaEnCurso::SentenciaEnCurso(nConnection& cnn, const std::atomic<bool>* cancelar) : m_cnn(cnn)
{
    m_cnn.setStatementWait([cancelar] {
        // The window's own events too: its "Cancelar" is how the flag gets set.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return cancelar && cancelar->load();
    });
}

SentenciaEnCurso::~SentenciaEnCurso()
{
    m_cnn.setStatementWait({});
}

bool SentenciaEnCurso::detenida() const
{
    return m_cnn.stopRequested();
}

} // namespace kv::maintenance
