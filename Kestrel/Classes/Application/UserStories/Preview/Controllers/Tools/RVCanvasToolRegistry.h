#pragma once
// Which canvas tool serves a mode. A tool registers its maker under its modes, with its option bar
// (T::makeOptionBar) given to the option bars' factory; a mode without a tool gets the plain canvas.
#include "RVCanvasTool.h"

#include "Application/UserStories/Option/Controllers/RVOptionControllersFactory.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class RVCanvasToolRegistry {
public:
    using Maker = std::function<std::unique_ptr<RVCanvasTool>()>;

    static void registerTool(std::uint64_t mode, Maker maker, RVOptionControllersFactory::BarMaker bar);
    template <class T>
    static void add(std::initializer_list<std::uint64_t> modes)
    {
        for (std::uint64_t mode : modes)
            registerTool(mode, [] { return std::make_unique<T>(); }, &T::makeOptionBar);
    }
    // A new tool for the mode; null without one.
    static std::unique_ptr<RVCanvasTool> makeTool(std::uint64_t mode);

    // The editor's tools, registered once.
    static void registerStandardTools();
};
