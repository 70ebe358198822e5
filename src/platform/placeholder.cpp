namespace vantrell_placeholder {}
