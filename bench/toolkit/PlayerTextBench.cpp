#include <random>

#include "engine/base/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Frame.h"
#include "engine/world/SceneObject.h"
#include "support/Bench.h"
#include "ui/EmojiText.h"
#include "ui/HyperlinkTexts.h"

// What laying out a player's broken markup costs by its length: a megabyte in one text against eight texts of an
// eighth each. Markup is matched in linear time, so the two should cost the same.
namespace {

using namespace Engine;

/// Tags nested and cut off, brackets without end, emoji keys and bytes that are no UTF-8, mixed at random.
std::string BrokenMarkup(size_t size, unsigned seed) {
    static constexpr std::string_view pieces[] = {
        "<b>",       "<i>",        "<color=#ff0000>",
        "<size=40>", "<a href=x>", "</a>",
        "</b>",      "</color>",   "<color=",
        "<a href",   "<",          ">",
        "</",        "[smile]",    "[",
        "]",         "[[[",        "中文",
        "\xe4\xb8",  "\xff\xfe",   " ",
        "\n",        "word",       "<quad",
    };
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) text += pieces[random() % std::size(pieces)];
    return text;
}

/// A text of each kind that shows what players write, on one canvas, each given the same markup.
class Texts {
public:
    Texts() {
        canvas.AddComponent<Canvas>();
        Add<Text>();
        Add<XFramework::UI::EmojiText>();
        Add<XFramework::UI::LinkImageText>();
        Add<TextHyperlink>();
    }
    void LayOut(const std::string& markup) {
        for (Text* text : m_texts) text->SetText(markup);
        Frame::Step(1.0 / 60);
    }

private:
    template <class T>
    void Add() {
        SceneObject& object = SceneObject::Create("text", &canvas.transform());
        object.transform().rectTransform().SetSizeDelta({500, 800});
        m_texts.push_back(&object.AddComponent<T>());
        m_texts.back()->SetFontSize(12);
    }

    SceneObject& canvas = SceneObject::Create("Canvas");
    std::vector<Text*> m_texts;
};

void BrokenMarkupByLength(benchmark::State& state) {
    XFramework::UI::EmojiText::Init("id\tkey\tname\tx\ty\tsize\n1\t[smile]\tsmile\t0\t0\t0.5\n");
    constexpr size_t Whole = 1 << 20;
    constexpr int Parts = 8;
    const std::string whole = BrokenMarkup(Whole, 1);
    std::vector<std::string> parts;
    parts.reserve(Parts);
    for (int i = 0; i < Parts; ++i) parts.push_back(BrokenMarkup(Whole / Parts, 2 + i));
    Texts texts;
    // A link text logs every link that it reads; a megabyte of them would drown the figures.
    Engine::Log::SetEnabled(false);
    Bench::Compare(
        state, [&] { texts.LayOut(whole); },
        [&] {
            for (const std::string& part : parts) texts.LayOut(part);
        });
    Engine::Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BrokenMarkupByLength)->Iterations(6);
