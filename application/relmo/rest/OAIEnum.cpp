#include "OAIEnum.h"

namespace OpenAPI {

int OAIEnum::matchText(const QString &text, const QLatin1String *texts, int count)
{
    for (int i = 0; i < count; ++i) {
        if (QString::compare(text, texts[i], Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

QString OAIEnum::textOf(int value, const QLatin1String *texts, int count)
{
    if (value < 1 || value > count)
        return QString();
    return QString(texts[value - 1]);
}

}  // namespace OpenAPI
