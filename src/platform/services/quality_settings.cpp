#include "platform/services/quality_settings.h"

#include <algorithm>

#include "platform/core/registry.h"

namespace ws {

void QualityLevel::reflect(TypeBuilder<QualityLevel>& t) {
    t.field("name", &QualityLevel::name)
        .field("shadows", &QualityLevel::shadows)
        .field("shadowResolution", &QualityLevel::shadowResolution)
        .field("shadowDistance", &QualityLevel::shadowDistance)
        .field("fog", &QualityLevel::fog)
        .field("drawDistance", &QualityLevel::drawDistance)
        .field("vegetationDensity", &QualityLevel::vegetationDensity)
        .field("particleDensity", &QualityLevel::particleDensity)
        .field("msaa", &QualityLevel::msaa)
        .field("renderScale", &QualityLevel::renderScale);
}

QualitySettings QualitySettings::load(const std::string& file) {
    const Json j = readJsonFile(file);
    ReadContext ctx(file);
    if (!j.is_object())
        ctx.fail(std::string("an object with \"levels\" and \"default\", got ") + jsonKind(j));
    QualitySettings q;
    std::string defaultName;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(ctx, it.key());
        if (it.key() == "levels")
            Codec<std::vector<QualityLevel>>::read(it.value(), q.levels_, ctx);
        else if (it.key() == "default")
            Codec<std::string>::read(it.value(), defaultName, ctx);
        else
            ctx.fail("\"levels\" or \"default\"; \"" + it.key() + "\" is neither");
    }
    if (q.levels_.empty()) {
        ReadContext::Scope s(ctx, "levels");
        ctx.fail("at least one quality level");
    }
    for (size_t i = 0; i < q.levels_.size(); ++i) {
        ReadContext::Scope s(ctx, "levels");
        ReadContext::Scope n(ctx, i);
        ReadContext::Scope f(ctx, "name");
        if (q.levels_[i].name.empty()) ctx.fail("a name for the level");
        if (q.levels_[i].name == defaultName) q.current_ = static_cast<int>(i);
    }
    if (q.levels_[static_cast<size_t>(q.current_)].name != defaultName) {
        ReadContext::Scope s(ctx, "default");
        ctx.fail("the name of one of the levels, got \"" + defaultName + "\"");
    }
    return q;
}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (const QualityLevel& l : levels_) out.push_back(l.name);
    return out;
}

void QualitySettings::setLevel(int index) {
    current_ = std::clamp(index, 0, static_cast<int>(levels_.size()) - 1);
}

}  // namespace ws
